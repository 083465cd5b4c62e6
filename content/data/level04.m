// Pack level04: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level041_money = { 0, 15, 30, 51 }
level041_booster = { 1, 2, 3 }
level041_boosterprice = { 650, 850, 27 }
level041_boostermoneytype = { 0, 0, 1 }
level042_money = { 0, 15, 30, 51 }
level042_booster = { 3, 8, 12 }
level042_boosterprice = { 650, 850, 27 }
level042_boostermoneytype = { 0, 0, 1 }
level043_money = { 0, 17, 34, 57 }
level043_booster = { 1, 4, 9 }
level043_boosterprice = { 650, 850, 27 }
level043_boostermoneytype = { 0, 0, 1 }
level044_money = { 0, 17, 34, 57 }
level044_booster = { 2, 5, 13 }
level044_boosterprice = { 650, 850, 27 }
level044_boostermoneytype = { 0, 0, 1 }
level045_money = { 0, 19, 38, 63 }
level045_booster = { 16, 6, 11 }
level045_boosterprice = { 650, 850, 27 }
level045_boostermoneytype = { 0, 0, 1 }
level046_money = { 0, 19, 38, 63 }
level046_booster = { 7, 14, 10 }
level046_boosterprice = { 650, 850, 27 }
level046_boostermoneytype = { 0, 0, 1 }
