// Pack level08: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level081_money = { 0, 23, 46, 75 }
level081_booster = { 1, 2, 3 }
level081_boosterprice = { 850, 1050, 37 }
level081_boostermoneytype = { 0, 0, 1 }
level082_money = { 0, 23, 46, 75 }
level082_booster = { 3, 8, 12 }
level082_boosterprice = { 850, 1050, 37 }
level082_boostermoneytype = { 0, 0, 1 }
level083_money = { 0, 25, 50, 81 }
level083_booster = { 1, 4, 9 }
level083_boosterprice = { 850, 1050, 37 }
level083_boostermoneytype = { 0, 0, 1 }
level084_money = { 0, 25, 50, 81 }
level084_booster = { 2, 5, 13 }
level084_boosterprice = { 850, 1050, 37 }
level084_boostermoneytype = { 0, 0, 1 }
level085_money = { 0, 27, 54, 87 }
level085_booster = { 16, 6, 11 }
level085_boosterprice = { 850, 1050, 37 }
level085_boostermoneytype = { 0, 0, 1 }
level086_money = { 0, 27, 54, 87 }
level086_booster = { 7, 14, 10 }
level086_boosterprice = { 850, 1050, 37 }
level086_boostermoneytype = { 0, 0, 1 }
