// Pack level01: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level011_money = { 0, 5, 10, 20 }
level011_booster = { 1, 2, 3 }
level011_boosterprice = { 500, 700, 20 }
level011_boostermoneytype = { 0, 0, 1 }
level012_money = { 0, 5, 10, 20 }
level012_booster = { 1, 2, 3 }
level012_boosterprice = { 500, 700, 20 }
level012_boostermoneytype = { 0, 0, 1 }
level013_money = { 0, 6, 12, 24 }
level013_booster = { 1, 3, 8 }
level013_boosterprice = { 500, 700, 20 }
level013_boostermoneytype = { 0, 0, 1 }
level014_money = { 0, 6, 12, 24 }
level014_booster = { 2, 4, 12 }
level014_boosterprice = { 500, 700, 20 }
level014_boostermoneytype = { 0, 0, 1 }
level015_money = { 0, 8, 15, 30 }
level015_booster = { 1, 2, 9 }
level015_boosterprice = { 500, 700, 20 }
level015_boostermoneytype = { 0, 0, 1 }
level016_money = { 0, 8, 15, 30 }
level016_booster = { 16, 2, 3 }
level016_boosterprice = { 500, 700, 20 }
level016_boostermoneytype = { 0, 0, 1 }
