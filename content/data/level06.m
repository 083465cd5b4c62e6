// Pack level06: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level061_money = { 0, 19, 38, 63 }
level061_booster = { 1, 2, 3 }
level061_boosterprice = { 750, 950, 32 }
level061_boostermoneytype = { 0, 0, 1 }
level062_money = { 0, 19, 38, 63 }
level062_booster = { 3, 8, 12 }
level062_boosterprice = { 750, 950, 32 }
level062_boostermoneytype = { 0, 0, 1 }
level063_money = { 0, 21, 42, 69 }
level063_booster = { 1, 4, 9 }
level063_boosterprice = { 750, 950, 32 }
level063_boostermoneytype = { 0, 0, 1 }
level064_money = { 0, 21, 42, 69 }
level064_booster = { 2, 5, 13 }
level064_boosterprice = { 750, 950, 32 }
level064_boostermoneytype = { 0, 0, 1 }
level065_money = { 0, 23, 46, 75 }
level065_booster = { 16, 6, 11 }
level065_boosterprice = { 750, 950, 32 }
level065_boostermoneytype = { 0, 0, 1 }
level066_money = { 0, 23, 46, 75 }
level066_booster = { 7, 14, 10 }
level066_boosterprice = { 750, 950, 32 }
level066_boostermoneytype = { 0, 0, 1 }
