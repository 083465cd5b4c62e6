/*
 * Tests the layer game code calls for warning boxes, social requests and video ads. The fixture
 * installs a box handler that records into a shared list and sets the strings the boxes show.
 * TearDown resets these globals and deletes the social service, since a test that installs one
 * leaves it in the global slot. The ad test keeps its own log, which the fake providers write to.
 */
#include <gtest/gtest.h>

#include "engine/core/StringTable.h"
#include "engine/services/AdHost.h"
#include "engine/services/Facebook.h"
#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "tests/engine/services/FakeServices.h"

namespace {

std::vector<std::u16string> boxes;

void RecordBox(const std::u16string& title, const std::u16string& message) {
    // Title and text are joined with a bar, so one comparison checks both and their order.
    boxes.push_back(title + u"|" + message);
}

class FacadesTest : public testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        SetWarningBoxHandler(RecordBox);
        SetString("nonetwork_title", u"No network");
        SetString("nonetwork_message", u"Connect and try again");
        SetString("no_video_title", u"No video");
        SetString("no_video_message", u"Later");
    }
    void TearDown() override {
        SetWarningBoxHandler(nullptr);
        ClearStrings();
        delete ActiveSocialService;
        ActiveSocialService = nullptr;
    }
};

// The size of 2 after the second call shows that a repeated box is not held back.
TEST_F(FacadesTest, CheckNetworkShowsTheBoxOncePerCallAndAnswersFalse) {
    EXPECT_FALSE(CheckNetwork());
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"No network|Connect and try again"});
    EXPECT_FALSE(CheckNetwork());
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(FacadesTest, NoVideoBoxUsesItsOwnTexts) {
    AdHost host;
    host.OnNoVideo();
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"No video|Later"});
}

TEST_F(FacadesTest, SendRequestJoinsIdsWithCommasOnly) {
    Facebook facebook;
    // Without a service nothing is sent and nothing fails.
    facebook.SendRequest({"1", "2"}, "t", "m", "d");
    auto* service = new FakeSocialService;
    ActiveSocialService = service;
    facebook.SendRequest({"100", "200", "300"}, "title", "message", "sendenergy");
    facebook.SendRequest({"7"}, "a", "b", "c");
    EXPECT_EQ(service->requests,
              (std::vector<std::string>{"100,200,300|title|message|sendenergy", "7|a|b|c"}));
    // An empty list joins to an empty string, with no stray comma.
    EXPECT_EQ(JoinRecipientIds({}), "");
}

TEST_F(FacadesTest, AdHostAsksTheFirstReadyProviderOnly) {
    // Declared outside the block because the host's destructor still writes "d deleted" to it.
    std::vector<std::string> log;
    {
        AdHost host;
        // With no providers added, both calls must return without logging anything.
        host.ShowVideo();
        host.ShowInterstitial();
        auto* a = new FakeAdProvider(log, "a");
        auto* b = new FakeAdProvider(log, "b");
        auto* c = new FakeAdProvider(log, "c");
        host.AddProvider(a);
        host.AddProvider(b);
        host.AddProvider(c);
        // Nobody is ready yet, so this adds no entry either.
        host.ShowVideo();
        // Provider a is passed over, b takes the video before c, and the interstitial goes to c
        // because a and b have none ready.
        b->videoReady = c->videoReady = true;
        c->interstitialReady = true;
        host.ShowVideo();
        host.ShowInterstitial();
        host.UpdateProviders(16.0f);
        EXPECT_EQ(
            log, (std::vector<std::string>{"b video", "c interstitial", "a update", "b update", "c update"}));
        log.clear();
        host.DeleteProviders();
        EXPECT_EQ(log, (std::vector<std::string>{"a deleted", "b deleted", "c deleted"}));
        EXPECT_TRUE(host.Providers().empty());
        host.AddProvider(new FakeAdProvider(log, "d"));
        log.clear();
    }
    // The host owns what is left at its end.
    EXPECT_EQ(log, std::vector<std::string>{"d deleted"});
}

}  // namespace
