// Objects, properties, the manager, IO settings, status and the importer; see FbxObjects.h.
#include "FBX/FbxObjects.h"

#include "FBX/FbxScene.h"
#include "FBX/FbxSceneReader.h"
#include "FBX/FbxTestSeams.h"
#include "WinFS/AssetPath.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <new>

namespace
{
// Raised in the FbxObject constructor and lowered in its destructor, so it follows every object
// whoever owns it. Being atomic, it loses no count when objects are made on several threads.
std::atomic<size_t> gLiveObjects{0};
// Ids start at 1, so 0, the member's initial value in the header, is never handed out first. They
// run on across managers and scenes.
std::atomic<FbxUInt64> gNextObjectId{1};
uint64_t gCallCounts[static_cast<size_t>(FbxTest::Call::Count)] = {};
bool gFailNext[static_cast<size_t>(FbxTest::Call::Count)] = {};
} // namespace

namespace FbxTest
{
void FailNext(Call aCall)
{
    // Arms one failure, not a number of them: arming the same call twice before it happens still
    // fails it once.
    gFailNext[static_cast<size_t>(aCall)] = true;
}

uint64_t GetCallCount(Call aCall)
{
    return gCallCounts[static_cast<size_t>(aCall)];
}

void ResetAll()
{
    // Clears the counts and the armed failures only. The live object count stays, because it
    // mirrors objects that still exist.
    std::fill(std::begin(gCallCounts), std::end(gCallCounts), 0);
    std::fill(std::begin(gFailNext), std::end(gFailNext), false);
}

size_t GetLiveObjectCount()
{
    return gLiveObjects.load();
}

bool CountCallAndCheckFailure(Call aCall)
{
    const size_t index = static_cast<size_t>(aCall);
    // The call is counted even when it is about to fail. The flag is read and then cleared, so
    // only the next call of this kind fails and the one after it works again.
    ++gCallCounts[index];
    const bool fail = gFailNext[index];
    gFailNext[index] = false;
    return fail;
}
} // namespace FbxTest

bool FbxCriteria::Accepts(const FbxObject* aObject) const
{
    // Is walks from the object's class up to its parents, so a criteria made for a base class
    // accepts derived objects too, but not the other way round.
    return aObject != nullptr && myClassId != nullptr && aObject->GetClassId().Is(*myClassId);
}

// ---- Properties ----

FbxProperty FbxProperty::Find(const char* aName) const
{
    // The new handle keeps the owner and replaces the name; it does not search below the current
    // property. No lookup happens here, so a missing property shows only when IsValid is asked.
    return FbxProperty(myOwner, aName ? aName : "");
}

bool FbxProperty::IsValid() const
{
    // The root property has an empty name and so counts as not valid itself, though Find works on
    // it.
    if (myOwner == nullptr || myName.empty())
    {
        return false;
    }
    if (myOwner->FindPropertyData(myName) != nullptr)
    {
        return true;
    }
    // A connection alone is enough: a property can have an object connected to it without any
    // stored value in the object or its template.
    return std::any_of(myOwner->myPropertySources.begin(), myOwner->myPropertySources.end(),
                       [&](const FbxObject::PropertySource& aSource) { return aSource.myProperty == myName; });
}

int FbxProperty::GetSrcObjectCount(const FbxCriteria& aCriteria) const
{
    if (myOwner == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (const FbxObject::PropertySource& source : myOwner->myPropertySources)
    {
        if (source.myProperty == myName && aCriteria.Accepts(source.myObject))
        {
            ++count;
        }
    }
    return count;
}

FbxObject* FbxProperty::GetSrcObject(const FbxCriteria& aCriteria, int aIndex) const
{
    if (myOwner == nullptr)
    {
        return nullptr;
    }
    for (const FbxObject::PropertySource& source : myOwner->myPropertySources)
    {
        // The index counts accepted objects only, because the decrement runs only after both tests
        // pass. With sources A, B, A and a criteria for A, index 1 gives the third entry. A
        // negative index never reaches 0 and ends in null.
        if (source.myProperty == myName && aCriteria.Accepts(source.myObject) && aIndex-- == 0)
        {
            return source.myObject;
        }
    }
    return nullptr;
}

// ---- Objects ----

FbxObject::FbxObject(FbxManager* aManager, const char* aName)
    : RootProperty(this, ""), myName(aName ? aName : ""), myUniqueId(gNextObjectId++), myManager(aManager)
{
    ++gLiveObjects;
}

FbxObject::~FbxObject()
{
    --gLiveObjects;
}

void FbxObject::Destroy()
{
    // The scene holds these objects through owning pointers. Deleting one here would leave the
    // scene to free it a second time.
    if (myBelongsToScene)
    {
        return;
    }
    if (myManager != nullptr)
    {
        // Must come before the delete: the manager's destructor deletes whatever is still in its
        // list.
        myManager->Forget(this);
    }
    delete this;
}

int FbxObject::GetSrcObjectCount(const FbxCriteria& aCriteria) const
{
    // Counts direct sources only. FbxScene overrides this to count everything the scene owns.
    return static_cast<int>(std::count_if(mySources.begin(), mySources.end(),
                                          [&](const FbxObject* aSource) { return aCriteria.Accepts(aSource); }));
}

FbxObject* FbxObject::GetSrcObject(int aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < mySources.size() ? mySources[aIndex] : nullptr;
}

FbxObject* FbxObject::GetSrcObject(const FbxCriteria& aCriteria, int aIndex) const
{
    for (FbxObject* source : mySources)
    {
        if (aCriteria.Accepts(source) && aIndex-- == 0)
        {
            return source;
        }
    }
    return nullptr;
}

FbxObject* FbxObject::GetDstObject(int aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < myDestinations.size() ? myDestinations[aIndex] : nullptr;
}

const FbxPropertyData* FbxObject::FindPropertyData(std::string_view aName) const
{
    // The object's own values come first, so they override the template's defaults. If a name
    // occurs twice in one list, the first entry wins. The returned pointer points into that list
    // and does not outlive a change to it.
    for (const FbxPropertyData& property : myProperties)
    {
        if (property.myName == aName)
        {
            return &property;
        }
    }
    if (myTemplate != nullptr)
    {
        for (const FbxPropertyData& property : *myTemplate)
        {
            if (property.myName == aName)
            {
                return &property;
            }
        }
    }
    return nullptr;
}

double FbxObject::GetPropertyDouble(std::string_view aName, double aFallback, size_t aIndex) const
{
    const FbxPropertyData* property = FindPropertyData(aName);
    // The fallback covers a missing property, too few values and a value that is not a number. For
    // a property with three values, aIndex 3 gives the fallback.
    if (property == nullptr || aIndex >= property->myValues.size() || !property->myValues[aIndex].IsNumber())
    {
        return aFallback;
    }
    return property->myValues[aIndex].AsDouble();
}

int64_t FbxObject::GetPropertyInteger(std::string_view aName, int64_t aFallback) const
{
    const FbxPropertyData* property = FindPropertyData(aName);
    if (property == nullptr || property->myValues.empty() || !property->myValues[0].IsNumber())
    {
        return aFallback;
    }
    return property->myValues[0].AsInteger();
}

FbxVector4 FbxObject::GetPropertyVector(std::string_view aName, const FbxVector4& aFallback) const
{
    const FbxPropertyData* property = FindPropertyData(aName);
    if (property == nullptr || property->myValues.size() < 3)
    {
        return aFallback;
    }
    // Only three components are read; the fourth comes from the fallback, so the caller's fallback
    // decides it even when the property exists.
    return {property->myValues[0].AsDouble(), property->myValues[1].AsDouble(), property->myValues[2].AsDouble(),
            aFallback[3]};
}

// ---- Manager ----

FbxManager* FbxManager::Create()
{
    return new FbxManager();
}

void FbxManager::Destroy()
{
    delete this;
}

FbxManager::~FbxManager()
{
    // Newest first; each object leaves the list as it goes.
    while (!myObjects.empty())
    {
        FbxObject* object = myObjects.back();
        myObjects.pop_back();
        delete object;
    }
}

void FbxManager::Adopt(FbxObject* aObject)
{
    myObjects.push_back(aObject);
}

void FbxManager::Forget(FbxObject* aObject)
{
    // Finding nothing is fine: Destroy calls this for any object that has a manager, including one
    // made directly by its constructor and never adopted.
    const auto found = std::find(myObjects.begin(), myObjects.end(), aObject);
    if (found != myObjects.end())
    {
        myObjects.erase(found);
    }
}

// ---- IO settings and status ----

FbxIOSettings* FbxIOSettings::Create(FbxManager* aManager, const char* aName)
{
    if (aManager == nullptr)
    {
        return nullptr;
    }
    auto* settings = new FbxIOSettings(aManager, aName);
    // From here the manager owns the object. The caller may end it early with Destroy or leave it
    // to the manager.
    aManager->Adopt(settings);
    return settings;
}

void FbxIOSettings::SetBoolProp(const char* aName, bool aValue)
{
    const std::string name = aName ? aName : "";
    // Each name is kept once: a later set overwrites the value in place. A null name is stored as
    // the empty name.
    for (auto& entry : myBools)
    {
        if (entry.first == name)
        {
            entry.second = aValue;
            return;
        }
    }
    myBools.emplace_back(name, aValue);
}

bool FbxIOSettings::GetBoolProp(const char* aName, bool aDefault) const
{
    const std::string name = aName ? aName : "";
    for (const auto& entry : myBools)
    {
        if (entry.first == name)
        {
            return entry.second;
        }
    }
    return aDefault;
}

void FbxStatus::SetCode(EStatusCode aCode, const char* aText)
{
    myCode = aCode;
    myText = aText ? aText : "";
}

// ---- Importer ----

FbxImporter* FbxImporter::Create(FbxManager* aManager, const char* aName)
{
    // The counting call stands first in the condition, so a call without a manager is counted as
    // well and uses up an armed failure.
    if (FbxTest::CountCallAndCheckFailure(FbxTest::Call::ImporterCreate) || aManager == nullptr)
    {
        return nullptr;
    }
    auto* importer = new FbxImporter(aManager, aName);
    aManager->Adopt(importer);
    return importer;
}

bool FbxImporter::Initialize(const char* aFileName, int aFileFormat, FbxIOSettings* aSettings)
{
    // An importer can be used again, so the state of the previous file goes first. If this attempt
    // fails, Import refuses to run instead of reading the old bytes.
    myIsInitialized = false;
    myIsFbx = false;
    myBytes.clear();
    myStatus.Clear();
    // Taken here but applied only after the header probe, so an armed failure shows up as a file
    // of the wrong type. A missing file still reports that it was not found.
    const bool injected = FbxTest::CountCallAndCheckFailure(FbxTest::Call::Initialize);
    const std::filesystem::path path(aFileName ? aFileName : "");
    // This trial opening only serves to tell a file that cannot be opened from one that opens but
    // cannot be read.
    if (!std::ifstream(path, std::ios::binary))
    {
        myStatus.SetCode(FbxStatus::eFailure, "File not found");
        return false;
    }
    // A folder opens as a stream and throws once read: the one whole-file reader refuses it.
    if (!WinFS::ReadWholeFile(path, myBytes))
    {
        myStatus.SetCode(FbxStatus::eFailure, "File could not be read");
        return false;
    }
    myHeader = FbxFile::ProbeHeader(myBytes.data(), myBytes.size());
    myIsFbx = myHeader.myIsFbx && !injected;
    if (!myIsFbx)
    {
        myBytes.clear();
        myStatus.SetCode(FbxStatus::eInvalidFile, "Unexpected file type");
        return false;
    }
    // Accepts 7000 to 7999: 7400 passes, 6100 and 8000 do not. On refusal the bytes go but myIsFbx
    // and the header stay, so a caller can still ask for the version.
    if (myHeader.myVersion < 7000 || myHeader.myVersion >= 8000)
    {
        myBytes.clear();
        const std::string text = "Unsupported file version " + std::to_string(myHeader.myVersion);
        myStatus.SetCode(FbxStatus::eInvalidFileVersion, text.c_str());
        return false;
    }
    myIsInitialized = true;
    return true;
}

void FbxImporter::GetFileVersion(int& aMajor, int& aMinor, int& aRevision) const
{
    // Splits the number by decimal places: 7512 gives major 7, minor 5, revision 12.
    aMajor = static_cast<int>(myHeader.myVersion / 1000);
    aMinor = static_cast<int>(myHeader.myVersion / 100 % 10);
    aRevision = static_cast<int>(myHeader.myVersion % 100);
}

bool FbxImporter::Import(FbxScene* aScene, bool aNonBlocking)
{
    const bool injected = FbxTest::CountCallAndCheckFailure(FbxTest::Call::Import);
    if (!myIsInitialized || aScene == nullptr)
    {
        myStatus.SetCode(FbxStatus::eFailure, "The importer is not initialized");
        return false;
    }
    try
    {
        // Thrown inside the try block so that an armed failure takes the same path as a broken
        // file, including the clearing of the scene.
        if (injected)
        {
            throw FbxFile::FormatError("injected failure");
        }
        FbxSceneReader::ReadFromMemory(myBytes.data(), myBytes.size(), *aScene);
    }
    catch (const std::bad_alloc&)
    {
        // The reader may have filled part of the scene before it threw. The bad_alloc handler has
        // to stand before the one for std::exception, its base class, or it would never run.
        aScene->Clear();
        myStatus.SetCode(FbxStatus::eInsufficientMemory, "File is corrupted: out of memory");
        return false;
    }
    catch (const std::exception& exception)
    {
        aScene->Clear();
        const std::string text = std::string("File is corrupted: ") + exception.what();
        myStatus.SetCode(FbxStatus::eInvalidFile, text.c_str());
        return false;
    }
    myAnimStackCount = static_cast<int>(aScene->myStacks.size());
    // The custom rate is set on the FbxTime class, not on this scene, so it is shared by all code
    // that uses custom time.
    if (aScene->GetGlobalSettings().GetTimeMode() == FbxTime::eCustom)
    {
        FbxTime::SetCustomFrameRate(aScene->GetGlobalSettings().GetCustomFrameRate());
    }
    // Removes the error of an earlier failed Import. The bytes stay in memory, so the same file
    // can be imported again without another Initialize.
    myStatus.Clear();
    return true;
}
