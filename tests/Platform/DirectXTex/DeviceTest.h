// A device and its immediate context on the Direct3D stand-in for each test, with the check that the test released
// every object it made.
#pragma once

#include "D3D11/D3D11TestSeams.h"
#include "D3D11/Direct3D11.h"

#include <gtest/gtest.h>

class DeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        D3D11Test::ResetAll();
        ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                    &myDevice, nullptr, &myContext),
                  S_OK);
    }

    void TearDown() override
    {
        myContext->Release();
        myDevice->Release();
        EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
        D3D11Test::ResetAll();
    }

    ID3D11Device* myDevice = nullptr;
    ID3D11DeviceContext* myContext = nullptr;
};
