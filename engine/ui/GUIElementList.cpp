/*
 * Keeps the live elements in one vector whose order decides both drawing and input: later elements
 * are drawn over earlier ones of their layer, and pointer events try them from the back, so the
 * newest is asked first. Remove only queues a pointer, and Update deletes it after the elements
 * have updated, so a handler may ask for its own element's removal while the list is being walked.
 * DeleteAll skips the queue and must not be called from such a walk.
 */
#include "engine/ui/GUIElementList.h"

#include <algorithm>

#include "engine/ui/GUIElement.h"

namespace {

// The live list owns its elements, also at process exit.
struct OwnedElements {
    std::vector<GUIElement*> elements;
    ~OwnedElements() {
        for (GUIElement* element : elements) delete element;
    }
};

OwnedElements owned;
std::vector<GUIElement*>& liveElements = owned.elements;
std::vector<GUIElement*> removalQueue;

bool IsLive(const GUIElement* element) {
    return std::find(liveElements.begin(), liveElements.end(), element) != liveElements.end();
}

void DrawLayer(bool coveredLayer) {
    for (GUIElement* element : liveElements) {
        if (element->visible && element->covered == coveredLayer) element->Draw();
    }
}

}  // namespace

namespace GUIElementList {

void Add(GUIElement* element) {
    if (element) liveElements.push_back(element);
}

// Queuing an element twice, or one that was never added, is harmless because Update looks each
// pointer up first.
void Remove(GUIElement* element) {
    if (element) removalQueue.push_back(element);
}

void Update() {
    // Index loop: an element's update may add new elements.
    for (size_t i = 0; i < liveElements.size(); ++i) {
        if (liveElements[i]->visible) liveElements[i]->Update();
    }
    std::vector<GUIElement*> queued;
    // The swap gives this pass its own queue: a Remove called from a destructor below waits for
    // the next Update instead of changing the vector being walked.
    queued.swap(removalQueue);
    for (GUIElement* element : queued) {
        // Only addresses are compared, so a second entry for an element already deleted is skipped
        // without touching it.
        auto it = std::find(liveElements.begin(), liveElements.end(), element);
        if (it == liveElements.end()) continue;
        // Erased before the delete, so a destructor that looks at the list does not find its own
        // element there.
        liveElements.erase(it);
        delete element;
    }
}

GUIElement* MouseDown(float x, float y) {
    for (size_t i = liveElements.size(); i-- > 0;) {
        GUIElement* element = liveElements[i];
        // An element may react and still return false, as StateButton does, and the press then
        // goes on to the elements behind it.
        if (!element->visible || !element->OnMouseDown(x, y)) continue;
        if (element->removeOnPress) Remove(element);
        return element;
    }
    return nullptr;
}

GUIElement* MouseMove(float x, float y) {
    for (size_t i = liveElements.size(); i-- > 0;) {
        GUIElement* element = liveElements[i];
        if (element->visible && element->OnMouseMove(x, y)) return element;
    }
    return nullptr;
}

// With three elements where the second takes the release, the third is asked first and declines,
// the second clicks, and the first only has its press cancelled. Hidden elements are cancelled
// too.
GUIElement* MouseUp(float x, float y) {
    GUIElement* clicked = nullptr;
    for (size_t i = liveElements.size(); i-- > 0;) {
        GUIElement* element = liveElements[i];
        if (clicked || !element->visible) {
            // Every press ends with the release, so no highlight or press survives it.
            element->CancelPress();
        } else if (element->OnMouseUp(x, y)) {
            clicked = element;
        }
    }
    return clicked;
}

void CancelPresses() {
    for (GUIElement* element : liveElements) element->CancelPress();
}

void RemoveUncovered() {
    for (GUIElement* element : liveElements) {
        // Remove touches only the queue, so the list can be walked directly here.
        if (!element->covered) Remove(element);
    }
}

void DeleteAll() {
    std::vector<GUIElement*> doomed;
    // Emptied before the deletes, so destructors see no half-destroyed list.
    doomed.swap(liveElements);
    removalQueue.clear();
    for (GUIElement* element : doomed) delete element;
}

void Destroy() {
    DeleteAll();
    liveElements.shrink_to_fit();
    removalQueue.shrink_to_fit();
}

void DrawCovered() {
    DrawLayer(true);
}

void DrawUncovered() {
    DrawLayer(false);
}

const std::vector<GUIElement*>& Elements() {
    return liveElements;
}

// Compares addresses without reading the element, so a pointer to one already destroyed may be
// passed.
bool IsQueued(const GUIElement* element) {
    return IsLive(element) &&
           std::find(removalQueue.begin(), removalQueue.end(), element) != removalQueue.end();
}

}  // namespace GUIElementList
