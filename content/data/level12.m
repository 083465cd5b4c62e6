// Pack level12: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level121_money = { 0, 31, 62, 99 }
level121_booster = { 1, 16, 3 }
level121_boosterprice = { 1050, 1250, 47 }
level121_boostermoneytype = { 0, 0, 1 }
level122_money = { 0, 31, 62, 99 }
level122_booster = { 3, 8, 16 }
level122_boosterprice = { 1050, 1250, 47 }
level122_boostermoneytype = { 0, 0, 1 }
level123_money = { 0, 33, 66, 105 }
level123_booster = { 1, 4, 16 }
level123_boosterprice = { 1050, 1250, 47 }
level123_boostermoneytype = { 0, 0, 1 }
level124_money = { 0, 33, 66, 105 }
level124_booster = { 2, 5, 16 }
level124_boosterprice = { 1050, 1250, 47 }
level124_boostermoneytype = { 0, 0, 1 }
level125_money = { 0, 35, 70, 111 }
level125_booster = { 16, 6, 11 }
level125_boosterprice = { 1050, 1250, 47 }
level125_boostermoneytype = { 0, 0, 1 }
level126_money = { 0, 35, 70, 111 }
level126_booster = { 7, 16, 10 }
level126_boosterprice = { 1050, 1250, 47 }
level126_boostermoneytype = { 0, 0, 1 }
