// Pack level10: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level101_money = { 0, 27, 54, 87 }
level101_booster = { 1, 16, 3 }
level101_boosterprice = { 950, 1150, 42 }
level101_boostermoneytype = { 0, 0, 1 }
level102_money = { 0, 27, 54, 87 }
level102_booster = { 3, 8, 16 }
level102_boosterprice = { 950, 1150, 42 }
level102_boostermoneytype = { 0, 0, 1 }
level103_money = { 0, 29, 58, 93 }
level103_booster = { 1, 4, 16 }
level103_boosterprice = { 950, 1150, 42 }
level103_boostermoneytype = { 0, 0, 1 }
level104_money = { 0, 29, 58, 93 }
level104_booster = { 2, 5, 16 }
level104_boosterprice = { 950, 1150, 42 }
level104_boostermoneytype = { 0, 0, 1 }
level105_money = { 0, 31, 62, 99 }
level105_booster = { 16, 6, 11 }
level105_boosterprice = { 950, 1150, 42 }
level105_boostermoneytype = { 0, 0, 1 }
level106_money = { 0, 31, 62, 99 }
level106_booster = { 7, 16, 10 }
level106_boosterprice = { 950, 1150, 42 }
level106_boostermoneytype = { 0, 0, 1 }
