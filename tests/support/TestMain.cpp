// The main of every test binary: headless defaults on the software GL driver, assertion reports as failures.
#include "support/AssertCapture.h"
#include "support/HeadlessDrivers.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests never need a display or a sound card.
    Orv::Test::UseHeadlessDrivers();
    testing::InitGoogleTest(&argc, argv);
    Orv::Test::InstallFailingAssertHandler();
    return RUN_ALL_TESTS();
}
