// Pack level09: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level091_money = { 0, 25, 50, 81 }
level091_booster = { 1, 2, 3 }
level091_boosterprice = { 900, 1100, 40 }
level091_boostermoneytype = { 0, 0, 1 }
level092_money = { 0, 25, 50, 81 }
level092_booster = { 3, 8, 12 }
level092_boosterprice = { 900, 1100, 40 }
level092_boostermoneytype = { 0, 0, 1 }
level093_money = { 0, 27, 54, 87 }
level093_booster = { 1, 4, 9 }
level093_boosterprice = { 900, 1100, 40 }
level093_boostermoneytype = { 0, 0, 1 }
level094_money = { 0, 27, 54, 87 }
level094_booster = { 2, 5, 13 }
level094_boosterprice = { 900, 1100, 40 }
level094_boostermoneytype = { 0, 0, 1 }
level095_money = { 0, 29, 58, 93 }
level095_booster = { 16, 6, 11 }
level095_boosterprice = { 900, 1100, 40 }
level095_boostermoneytype = { 0, 0, 1 }
level096_money = { 0, 29, 58, 93 }
level096_booster = { 7, 14, 10 }
level096_boosterprice = { 900, 1100, 40 }
level096_boostermoneytype = { 0, 0, 1 }
