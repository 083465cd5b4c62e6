/*
 * Chooses a power-of-two width from the padded area and the widest slot, then fills shelves
 * through sorted pointers, so the caller's vector keeps its own order while X and Y are written in
 * place.
 */
#include "tools/datatool/AtlasPacker.h"

#include <algorithm>
#include <cmath>

void PackAtlasSlots(std::vector<AtlasSlot>& slots, int& atlasWidth, int& atlasHeight) {
    long area = 0;
    int widest = 1;
    for (const AtlasSlot& s : slots) {
        area += long(s.Width + 2) * (s.Height + 2);
        widest = std::max(widest, s.Width + 2);
    }
    atlasWidth = 64;
    while (atlasWidth < widest || long(atlasWidth) * atlasWidth < area * 1.15) atlasWidth *= 2;
    std::vector<AtlasSlot*> order;
    for (AtlasSlot& s : slots) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const AtlasSlot* a, const AtlasSlot* b) {
        return a->Height != b->Height ? a->Height > b->Height : a->Name < b->Name;
    });
    int x = 1, y = 1, shelf = 0;
    for (AtlasSlot* s : order) {
        // The width search stopped at Width + 2 or more for the widest slot, so a slot moved to a
        // fresh shelf at x = 1 fits there.
        if (x + s->Width + 1 > atlasWidth) x = 1, y += shelf + 1, shelf = 0;
        s->X = x, s->Y = y;
        x += s->Width + 1;
        shelf = std::max(shelf, s->Height);
    }
    atlasHeight = y + shelf + 1;
}
