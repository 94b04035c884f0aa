// Platform-internal: the bookkeeping behind D3D11TestSeams.h (call counts, injected failures, the draw log,
// validation messages and the live-object census) as the stand-in's objects use it.
#pragma once

#include "D3D11/D3D11TestSeams.h"

#include <string>
#include <string_view>

namespace D3D11Impl
{
// Counts the call and returns the injected failure that fires now, or S_OK.
HRESULT EnterCall(D3D11Test::Call aCall);
// As EnterCall for one of the device's Create* calls, which AnyDeviceCreation injections also count.
HRESULT EnterDeviceCreation(D3D11Test::Call aCall);
void CountCall(D3D11Test::Call aCall);

// Misuse: printed as "D3D11 validation: <text>" and kept for tests.
void ReportMisuse(std::string_view aText);

void RecordDraw(const D3D11Test::PipelineSnapshot& aSnapshot);
bool IsDrawLogFull();
bool IsPresentCaptureOn();
// Runs the test observer of a shown frame, when one is set.
void NotifyPresented();
D3D11Test::PresentRoute GetPresentRoute();
bool IsDepthTestElisionOn();
bool IsColorClearDeferralOn();
bool AreDrawUploadsOn();
void CountUploadedBufferBytes(uint64_t aBytes);

void ObjectCreated();
void ObjectDestroyed();

const std::vector<D3D11Test::ScriptedAdapter>* GetScriptedAdapters();
} // namespace D3D11Impl
