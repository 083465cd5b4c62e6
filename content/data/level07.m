// Pack level07: gold rewards per level for 0, 1, 2 and 3 stars, and the three booster offers of the
// booster selection (booster id, price, money type 0 coins or 1 gold).
level071_money = { 0, 21, 42, 69 }
level071_booster = { 1, 16, 3 }
level071_boosterprice = { 800, 1000, 35 }
level071_boostermoneytype = { 0, 0, 1 }
level072_money = { 0, 21, 42, 69 }
level072_booster = { 3, 8, 16 }
level072_boosterprice = { 800, 1000, 35 }
level072_boostermoneytype = { 0, 0, 1 }
level073_money = { 0, 23, 46, 75 }
level073_booster = { 1, 4, 16 }
level073_boosterprice = { 800, 1000, 35 }
level073_boostermoneytype = { 0, 0, 1 }
level074_money = { 0, 23, 46, 75 }
level074_booster = { 2, 5, 16 }
level074_boosterprice = { 800, 1000, 35 }
level074_boostermoneytype = { 0, 0, 1 }
level075_money = { 0, 25, 50, 81 }
level075_booster = { 16, 6, 11 }
level075_boosterprice = { 800, 1000, 35 }
level075_boostermoneytype = { 0, 0, 1 }
level076_money = { 0, 25, 50, 81 }
level076_booster = { 7, 16, 10 }
level076_boosterprice = { 800, 1000, 35 }
level076_boostermoneytype = { 0, 0, 1 }
