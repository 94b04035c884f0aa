// The test seams' state: counts, injections, the draw log, validation messages and the live-object census.
#include "D3D11/D3D11Tracking.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <optional>

namespace
{
// Holds the state through which tests steer and watch the D3D11 layer. A call passing through
// EnterCall is counted first and then matched against the injected failures, and the caller gets
// back either S_OK or the failure to return. The D3D11Impl functions are the side the platform
// objects use, while the D3D11Test functions set the switches and read the records. All of it sits
// in globals, so what one test sets stays in force for the next until it is reset.
struct Injection
{
    D3D11Test::Call myCall;
    // Matching calls left until the failure fires; 1 means the next one.
    int myRemaining;
    HRESULT myResult;
};

// The draw log keeps the first draws since the last clear, so a long run does not grow without bound.
constexpr size_t MAX_LOGGED_DRAWS = 4096;
constexpr size_t MAX_VALIDATION_MESSAGES = 1000;

std::array<uint64_t, static_cast<size_t>(D3D11Test::Call::Count)> gCallCounts = {};
std::vector<Injection> gInjections;
std::vector<D3D11Test::PipelineSnapshot> gDraws;
std::vector<std::string> gValidationMessages;
// Unset means the built-in adapter, while a list that is set but empty means no adapters at all.
std::optional<std::vector<D3D11Test::ScriptedAdapter>> gAdapters;
// Atomic, so that objects made and destroyed on different threads still add up.
std::atomic<size_t> gLiveObjects = 0;
bool gPresentCapture = false;
D3D11Test::PresentObserver gPresentObserver = nullptr;
D3D11Test::PresentRoute gPresentRoute = D3D11Test::PresentRoute::Automatic;
bool gDepthTestElision = true;
bool gColorClearDeferral = true;
bool gDrawUploads = true;
uint64_t gUploadedBufferBytes = 0;

// Walks the entries in the order they were added and stops at the first that runs out, so entries
// behind it do not count this call. With two entries for one call, set to 1 and 2, the first call
// fires the first entry and the third call fires the second.
HRESULT TakeInjection(D3D11Test::Call aCall)
{
    for (size_t i = 0; i < gInjections.size(); ++i)
    {
        // The decrement stands behind the comparison, so other calls leave the count alone.
        if (gInjections[i].myCall == aCall && --gInjections[i].myRemaining <= 0)
        {
            const HRESULT result = gInjections[i].myResult;
            gInjections.erase(gInjections.begin() + static_cast<std::ptrdiff_t>(i));
            return result;
        }
    }
    return S_OK;
}
} // namespace

namespace D3D11Impl
{
void CountCall(D3D11Test::Call aCall)
{
    ++gCallCounts[static_cast<size_t>(aCall)];
}

HRESULT EnterCall(D3D11Test::Call aCall)
{
    CountCall(aCall);
    return TakeInjection(aCall);
}

// Both lookups run even if the first gives a failure, so AnyDeviceCreation entries count down on
// every creation. When both fire, the call's own failure is returned and the other is used up.
HRESULT EnterDeviceCreation(D3D11Test::Call aCall)
{
    const HRESULT own = EnterCall(aCall);
    const HRESULT any = TakeInjection(D3D11Test::Call::AnyDeviceCreation);
    return FAILED(own) ? own : any;
}

void ReportMisuse(std::string_view aText)
{
    // A mistake made every frame would otherwise fill standard output and memory for as long as the game runs.
    if (gValidationMessages.size() >= MAX_VALIDATION_MESSAGES)
    {
        return;
    }
    std::printf("D3D11 validation: %.*s\n", static_cast<int>(aText.size()), aText.data());
    gValidationMessages.emplace_back(aText);
    // Tested after the append, so the notice is printed once, behind message 1000, and not again
    // until the list has been cleared and refilled.
    if (gValidationMessages.size() == MAX_VALIDATION_MESSAGES)
    {
        std::printf("D3D11 validation: further messages are not shown\n");
    }
    std::fflush(stdout);
}

void NotifyPresented()
{
    if (gPresentObserver != nullptr)
    {
        gPresentObserver();
    }
}

bool IsPresentCaptureOn()
{
    return gPresentCapture;
}

bool IsDepthTestElisionOn()
{
    return gDepthTestElision;
}

bool IsColorClearDeferralOn()
{
    return gColorClearDeferral;
}

bool AreDrawUploadsOn()
{
    return gDrawUploads;
}

void CountUploadedBufferBytes(uint64_t aBytes)
{
    gUploadedBufferBytes += aBytes;
}

D3D11Test::PresentRoute GetPresentRoute()
{
    return gPresentRoute;
}

bool IsDrawLogFull()
{
    return gDraws.size() >= MAX_LOGGED_DRAWS;
}

void RecordDraw(const D3D11Test::PipelineSnapshot& aSnapshot)
{
    if (gDraws.size() < MAX_LOGGED_DRAWS)
    {
        gDraws.push_back(aSnapshot);
    }
}

void ObjectCreated()
{
    ++gLiveObjects;
}

void ObjectDestroyed()
{
    --gLiveObjects;
}

// Points into gAdapters, so the result is good only until the list is next set or reset.
const std::vector<D3D11Test::ScriptedAdapter>* GetScriptedAdapters()
{
    return gAdapters ? &*gAdapters : nullptr;
}
} // namespace D3D11Impl

namespace D3D11Test
{
// aNth counts from now on: 3 lets two matching calls pass and fails the third, once.
void FailCall(Call aCall, int aNth, HRESULT aResult)
{
    gInjections.push_back({aCall, aNth < 1 ? 1 : aNth, aResult});
}

void ResetFailures()
{
    gInjections.clear();
}

uint64_t GetCallCount(Call aCall)
{
    return gCallCounts[static_cast<size_t>(aCall)];
}

void ResetCallCounts()
{
    gCallCounts.fill(0);
}

const std::vector<PipelineSnapshot>& GetDraws()
{
    return gDraws;
}

void ClearDraws()
{
    gDraws.clear();
}

void SetAdapters(const std::vector<ScriptedAdapter>& aAdapters)
{
    gAdapters = aAdapters;
}

void ResetAdapters()
{
    gAdapters.reset();
}

const std::vector<std::string>& GetValidationMessages()
{
    return gValidationMessages;
}

void ClearValidationMessages()
{
    gValidationMessages.clear();
}

size_t GetLiveObjectCount()
{
    return gLiveObjects;
}

void SetPresentCapture(bool aCapture)
{
    gPresentCapture = aCapture;
}

void SetDepthTestElision(bool aOn)
{
    gDepthTestElision = aOn;
}

void SetColorClearDeferral(bool aOn)
{
    gColorClearDeferral = aOn;
}

void SetDrawUploads(bool aOn)
{
    gDrawUploads = aOn;
}

uint64_t GetUploadedBufferBytes()
{
    return gUploadedBufferBytes;
}

void SetPresentRoute(PresentRoute aRoute)
{
    gPresentRoute = aRoute;
}

void SetPresentObserver(PresentObserver aObserver)
{
    gPresentObserver = aObserver;
}

// The live-object count stays, since objects still alive will count themselves down later. The
// uploaded byte total is not reset either.
void ResetAll()
{
    gPresentCapture = false;
    gPresentRoute = PresentRoute::Automatic;
    gDepthTestElision = true;
    gColorClearDeferral = true;
    gDrawUploads = true;
    gPresentObserver = nullptr;
    ResetFailures();
    ResetCallCounts();
    ClearDraws();
    ResetAdapters();
    ClearValidationMessages();
}
} // namespace D3D11Test
