#include "engine/services/Facebook.h"

#include "engine/services/Services.h"
#include "engine/services/SocialService.h"

namespace {

Facebook baseFacebook;

}  // namespace

Facebook* GameFacebookObject = &baseFacebook;

std::string JoinRecipientIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) joined += ',';
        joined += ids[i];
    }
    return joined;
}

void Facebook::SendRequest(const std::vector<std::string>& recipientIds, const std::string& title,
                           const std::string& message, const std::string& data) {
    if (!ActiveSocialService) return;
    ActiveSocialService->SendRequest(JoinRecipientIds(recipientIds), title, message, data);
}
