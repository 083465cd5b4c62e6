/*
 * Sends warnings and network checks to replaceable handlers, falling back to the debug log and to
 * a refusal.
 */
#include "engine/services/WarningBox.h"

#include "engine/core/Log.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"

namespace {
WarningBoxHandler boxHandler = nullptr;
NetworkCheckHandler networkHandler = nullptr;
}  // namespace

void SetNetworkCheckHandler(NetworkCheckHandler handler) {
    networkHandler = handler;
}

void SetWarningBoxHandler(WarningBoxHandler handler) {
    boxHandler = handler;
}

void ShowWarningBox(const std::u16string& title, const std::u16string& message) {
    if (boxHandler) {
        boxHandler(title, message);
        return;
    }
    // The converted strings live until the call ends, which keeps both c_str pointers valid.
    DebugLog("%s: %s\n", WideToUtf8(title).c_str(), WideToUtf8(message).c_str());
}

bool CheckNetwork() {
    if (networkHandler) return networkHandler();
    // This goes through ShowWarningBox, so an installed box handler still receives the text.
    ShowWarningBox(Localize("nonetwork_title"), Localize("nonetwork_message"));
    return false;
}
