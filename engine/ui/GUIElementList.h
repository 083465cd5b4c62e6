#pragma once
// Engine UI: the one list of live screen elements, their input, drawing and removal.

#include <vector>

class GUIElement;

// The one list of live GUI elements, in creation order, with its removal queue.
// Queued elements stay live (updated, drawn, asked for input) until the next Update.
namespace GUIElementList {

// Takes ownership.
void Add(GUIElement* element);
// Queues the element; it is destroyed at the next Update.
void Remove(GUIElement* element);
void Update();
// Visible elements from the last added to the first; the first that takes the event is returned.
GUIElement* MouseDown(float x, float y);
GUIElement* MouseMove(float x, float y);
GUIElement* MouseUp(float x, float y);
// Every element forgets the press it holds, as if it never began.
void CancelPresses();
void RemoveUncovered();
// Every element destroyed at once, the removal queue emptied with them.
void DeleteAll();
void Destroy();
// The two drawing layers of a frame: elements of covered scenes first, the others above the effects.
void DrawCovered();
void DrawUncovered();
const std::vector<GUIElement*>& Elements();
bool IsQueued(const GUIElement* element);

}  // namespace GUIElementList
