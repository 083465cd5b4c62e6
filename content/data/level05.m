// Pack level05: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level051_money = { 0, 17, 34, 57 }
level051_booster = { 1, 2, 3 }
level051_boosterprice = { 700, 900, 30 }
level051_boostermoneytype = { 0, 0, 1 }
level052_money = { 0, 17, 34, 57 }
level052_booster = { 3, 8, 12 }
level052_boosterprice = { 700, 900, 30 }
level052_boostermoneytype = { 0, 0, 1 }
level053_money = { 0, 19, 38, 63 }
level053_booster = { 1, 4, 9 }
level053_boosterprice = { 700, 900, 30 }
level053_boostermoneytype = { 0, 0, 1 }
level054_money = { 0, 19, 38, 63 }
level054_booster = { 2, 5, 13 }
level054_boosterprice = { 700, 900, 30 }
level054_boostermoneytype = { 0, 0, 1 }
level055_money = { 0, 21, 42, 69 }
level055_booster = { 16, 6, 11 }
level055_boosterprice = { 700, 900, 30 }
level055_boostermoneytype = { 0, 0, 1 }
level056_money = { 0, 21, 42, 69 }
level056_booster = { 7, 14, 10 }
level056_boosterprice = { 700, 900, 30 }
level056_boostermoneytype = { 0, 0, 1 }
