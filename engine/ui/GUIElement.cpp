/*
 * Default pointer handlers that decline, so the live list asks the next element.
 */
#include "engine/ui/GUIElement.h"

bool GUIElement::OnMouseDown(float, float) {
    return false;
}

bool GUIElement::OnMouseMove(float, float) {
    return false;
}

bool GUIElement::OnMouseUp(float, float) {
    return false;
}
