// Pack level03: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level031_money = { 0, 13, 26, 45 }
level031_booster = { 1, 2, 3 }
level031_boosterprice = { 600, 800, 25 }
level031_boostermoneytype = { 0, 0, 1 }
level032_money = { 0, 13, 26, 45 }
level032_booster = { 3, 8, 12 }
level032_boosterprice = { 600, 800, 25 }
level032_boostermoneytype = { 0, 0, 1 }
level033_money = { 0, 15, 30, 51 }
level033_booster = { 1, 4, 9 }
level033_boosterprice = { 600, 800, 25 }
level033_boostermoneytype = { 0, 0, 1 }
level034_money = { 0, 15, 30, 51 }
level034_booster = { 2, 5, 13 }
level034_boosterprice = { 600, 800, 25 }
level034_boostermoneytype = { 0, 0, 1 }
level035_money = { 0, 17, 34, 57 }
level035_booster = { 16, 6, 11 }
level035_boosterprice = { 600, 800, 25 }
level035_boostermoneytype = { 0, 0, 1 }
level036_money = { 0, 17, 34, 57 }
level036_booster = { 7, 14, 10 }
level036_boosterprice = { 600, 800, 25 }
level036_boostermoneytype = { 0, 0, 1 }
