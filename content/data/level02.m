// Pack level02: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level021_money = { 0, 8, 16, 30 }
level021_booster = { 1, 2, 10 }
level021_boosterprice = { 600, 800, 25 }
level021_boostermoneytype = { 0, 0, 1 }
level022_money = { 0, 8, 16, 30 }
level022_booster = { 3, 8, 12 }
level022_boosterprice = { 600, 800, 25 }
level022_boostermoneytype = { 0, 0, 1 }
level023_money = { 0, 10, 20, 35 }
level023_booster = { 1, 4, 9 }
level023_boosterprice = { 600, 800, 25 }
level023_boostermoneytype = { 0, 0, 1 }
level024_money = { 0, 10, 20, 35 }
level024_booster = { 2, 5, 11 }
level024_boosterprice = { 700, 900, 30 }
level024_boostermoneytype = { 0, 0, 1 }
level025_money = { 0, 12, 24, 40 }
level025_booster = { 16, 6, 13 }
level025_boosterprice = { 700, 900, 30 }
level025_boostermoneytype = { 0, 0, 1 }
level026_money = { 0, 12, 24, 40 }
level026_booster = { 7, 14, 12 }
level026_boosterprice = { 700, 900, 30 }
level026_boostermoneytype = { 0, 0, 1 }
