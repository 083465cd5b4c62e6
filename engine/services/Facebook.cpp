/*
 * Passes a request for several recipients to the social service as one string.
 */
#include "engine/services/Facebook.h"

#include "engine/services/Services.h"
#include "engine/services/SocialService.h"

void Facebook::SendRequest(const std::vector<std::string>& recipientIds, const std::string& title,
                           const std::string& message, const std::string& data) {
    if (!ActiveSocialService) return;
    std::string joined;
    for (size_t i = 0; i < recipientIds.size(); ++i) {
        // No separator before the first id: "a" and "b" give "a,b", and an empty list gives an
        // empty string.
        if (i > 0) joined += ",";
        joined += recipientIds[i];
    }
    ActiveSocialService->SendRequest(joined, title, message, data);
}
