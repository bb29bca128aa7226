/*
 * Calls StaticType on the listed component classes, which makes them known to scene and template
 * files; another component that such files name needs its own line here.
 */
#include "services/ServicesTypes.h"

#include "services/AdverraEasy.h"
#include "services/CorvaneAds.h"
#include "services/CorvaneDialog.h"
#include "services/CorvaneGlobalUI.h"
#include "services/CorvaneWebViewWrapper.h"

void RegisterServicesTypes() {
    AdverraEasy::StaticType();
    Adverra3to1Sample::StaticType();
    Adverra3to1SampleUI::StaticType();
    CorvaneAds::StaticType();
    CorvaneAdButton::StaticType();
    CorvaneDialog::StaticType();
    CorvaneTextTip::StaticType();
    CorvaneGlobalUI::StaticType();
    CorvaneWebViewWrapper::StaticType();
    CheckAppInstall::StaticType();
}
