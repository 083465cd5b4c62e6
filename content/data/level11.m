// Pack level11: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level111_money = { 0, 29, 58, 93 }
level111_booster = { 1, 2, 3 }
level111_boosterprice = { 1000, 1200, 45 }
level111_boostermoneytype = { 0, 0, 1 }
level112_money = { 0, 29, 58, 93 }
level112_booster = { 3, 8, 12 }
level112_boosterprice = { 1000, 1200, 45 }
level112_boostermoneytype = { 0, 0, 1 }
level113_money = { 0, 31, 62, 99 }
level113_booster = { 1, 4, 9 }
level113_boosterprice = { 1000, 1200, 45 }
level113_boostermoneytype = { 0, 0, 1 }
level114_money = { 0, 31, 62, 99 }
level114_booster = { 2, 5, 13 }
level114_boosterprice = { 1000, 1200, 45 }
level114_boostermoneytype = { 0, 0, 1 }
level115_money = { 0, 33, 66, 105 }
level115_booster = { 16, 6, 11 }
level115_boosterprice = { 1000, 1200, 45 }
level115_boostermoneytype = { 0, 0, 1 }
level116_money = { 0, 33, 66, 105 }
level116_booster = { 7, 14, 10 }
level116_boosterprice = { 1000, 1200, 45 }
level116_boostermoneytype = { 0, 0, 1 }
