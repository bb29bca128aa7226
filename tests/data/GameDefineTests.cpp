// The support link the settings screen opens.
#include "data/GameDefine.h"
#include "engine/core/Settings.h"
#include "services/DevicePlugin.h"

#include <gtest/gtest.h>

namespace {

class SupportUrlTest : public ::testing::Test {
protected:
    void SetUp() override { engine::BuildSettings::Override("support_url", "http://h.invalid/support/support.html?"); }
    // Overrides and device answers are static and outlive the fixture, so without this they would
    // leak into the next test.
    void TearDown() override {
        engine::BuildSettings::ClearOverrides();
        DevicePlugin::ResetAnswers();
    }
};

TEST_F(SupportUrlTest, EmptyDeviceAnswers) {
    EXPECT_EQ(GameDefine::GetSupportUrl(),
              "http://h.invalid/support/support.html?&country=&device=&os=&game=Morbrik&gamever=2.1.8");
}

TEST_F(SupportUrlTest, InsertedValuesArePercentEncoded) {
    // Left raw, the & would begin another parameter and the # would end the query; as %26, %3D and
    // %23 they stay inside the os value.
    DevicePlugin::SetAnswers({"", "GB", "Pixel 7 Pro", "Android 14&x=1#y"});
    EXPECT_EQ(GameDefine::GetSupportUrl(),
              "http://h.invalid/support/support.html?&country=GB&device=Pixel%207%20Pro"
              "&os=Android%2014%26x%3D1%23y&game=Morbrik&gamever=2.1.8");
}

TEST_F(SupportUrlTest, BlanksInTheAddressAndAMissingQuestionMark) {
    // Replaces the address from SetUp. The blank becomes %20 and a question mark is added, while
    // the colon and slashes stay unescaped.
    engine::BuildSettings::Override("support_url", "http://h.invalid/my support/support.html");
    EXPECT_EQ(GameDefine::GetSupportUrl(),
              "http://h.invalid/my%20support/support.html?&country=&device=&os=&game=Morbrik&gamever=2.1.8");
}

} // namespace
