// The object model of the FBX interface: class ids, properties, connections, the manager that owns what it
// creates, IO settings, the status record and the importer. Scene contents are in FbxScene.h.
//
// Our reader stands in for the FBX SDK with the same type, method and constant names. Where it differs: every
// object the reader makes for a scene belongs to that scene (Destroy on it does nothing; the scene's Destroy
// frees them), and errors are plain texts of our own ("File not found", "File is corrupted: <what>").
#pragma once

#include "FBX/FbxDocument.h"
#include "FBX/FbxMath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using FbxUInt64 = uint64_t;

class FbxManager;
class FbxObject;
class FbxScene;
class FbxIOSettings;

// A class's identity; Is walks the parent chain, so a file texture "is" a texture and an object.
class FbxClassId
{
public:
    constexpr FbxClassId(const char* aName, const FbxClassId* aParent) : myName(aName), myParent(aParent) {}
    bool Is(const FbxClassId& aOther) const
    {
        for (const FbxClassId* id = this; id != nullptr; id = id->myParent)
        {
            if (id == &aOther)
            {
                return true;
            }
        }
        return false;
    }
    const char* GetName() const { return myName; }
    const FbxClassId* GetParent() const { return myParent; }
    bool operator==(const FbxClassId& aOther) const { return this == &aOther; }

private:
    const char* myName;
    const FbxClassId* myParent;
};

#define FBX_OBJECT_CLASS(aClass, aParent)                                                                          \
public:                                                                                                            \
    static constexpr FbxClassId ClassId{#aClass, &aParent::ClassId};                                               \
    const FbxClassId& GetClassId() const override { return ClassId; }

// Selects connected objects by class.
class FbxCriteria
{
public:
    static FbxCriteria ObjectType(const FbxClassId& aClassId) { return FbxCriteria(&aClassId); }
    bool Accepts(const FbxObject* aObject) const;

private:
    explicit FbxCriteria(const FbxClassId* aClassId) : myClassId(aClassId) {}
    const FbxClassId* myClassId;
};

// One named value of an object as stored in the file ("P" records of Properties70).
struct FbxPropertyData
{
    std::string myName;
    std::string myType;
    std::vector<FbxFile::Value> myValues; // the values after name, type, label and flags
};

// A handle on one property of an object; the root property's Find looks a property up by name.
class FbxProperty
{
public:
    FbxProperty() = default;
    FbxProperty(FbxObject* aOwner, std::string aName) : myOwner(aOwner), myName(std::move(aName)) {}

    // The named property of the owner (case-sensitive); invalid when the owner has no such property.
    FbxProperty Find(const char* aName) const;
    // True for a property the object stores, inherits from its class template, or has objects connected to.
    bool IsValid() const;
    const char* GetName() const { return myName.c_str(); }

    // Objects connected to this property (OP connections), in file order.
    int GetSrcObjectCount(const FbxCriteria& aCriteria) const;
    FbxObject* GetSrcObject(const FbxCriteria& aCriteria, int aIndex = 0) const;

private:
    FbxObject* myOwner = nullptr;
    std::string myName;
};

class FbxObject
{
public:
    static constexpr FbxClassId ClassId{"FbxObject", nullptr};
    virtual const FbxClassId& GetClassId() const { return ClassId; }

    FbxObject(const FbxObject&) = delete;
    FbxObject& operator=(const FbxObject&) = delete;
    virtual ~FbxObject();

    const char* GetName() const { return myName.c_str(); }
    void SetName(const char* aName) { myName = aName ? aName : ""; }
    FbxUInt64 GetUniqueID() const { return myUniqueId; }
    FbxManager* GetFbxManager() const { return myManager; }

    // Frees an object the manager made (FbxScene::Create, FbxImporter::Create, ...). Objects that belong to a
    // scene are freed with it, so for them this does nothing.
    virtual void Destroy();

    // Objects connected to this one (OO connections), in file order.
    int GetSrcObjectCount() const { return static_cast<int>(mySources.size()); }
    virtual int GetSrcObjectCount(const FbxCriteria& aCriteria) const;
    FbxObject* GetSrcObject(int aIndex = 0) const;
    virtual FbxObject* GetSrcObject(const FbxCriteria& aCriteria, int aIndex = 0) const;
    int GetDstObjectCount() const { return static_cast<int>(myDestinations.size()); }
    FbxObject* GetDstObject(int aIndex = 0) const;

    FbxProperty RootProperty;

    // Reader-side data, filled when the scene is read.
    struct PropertySource
    {
        FbxObject* myObject;
        std::string myProperty;
    };
    std::vector<FbxObject*> mySources;
    std::vector<FbxObject*> myDestinations;
    std::vector<PropertySource> myPropertySources;
    std::vector<FbxPropertyData> myProperties;
    const std::vector<FbxPropertyData>* myTemplate = nullptr; // the class's defaults from the file's Definitions
    bool myBelongsToScene = false;

    // The property from the object, else from its template; null when neither has it.
    const FbxPropertyData* FindPropertyData(std::string_view aName) const;
    double GetPropertyDouble(std::string_view aName, double aFallback, size_t aIndex = 0) const;
    int64_t GetPropertyInteger(std::string_view aName, int64_t aFallback) const;
    FbxVector4 GetPropertyVector(std::string_view aName, const FbxVector4& aFallback) const;

    // Objects made here belong to no manager; Create calls register theirs.
    FbxObject(FbxManager* aManager, const char* aName);

protected:
    std::string myName;
    FbxUInt64 myUniqueId = 0;
    FbxManager* myManager = nullptr;

};

// Owns every object made through a Create call with it; Destroy frees them all and the manager.
class FbxManager
{
public:
    static FbxManager* Create();
    void Destroy();

    // Internal: registration of the objects the Create calls make.
    void Adopt(FbxObject* aObject);
    void Forget(FbxObject* aObject);

private:
    FbxManager() = default;
    ~FbxManager();
    std::vector<FbxObject*> myObjects;
};

class FbxIOSettings : public FbxObject
{
    FBX_OBJECT_CLASS(FbxIOSettings, FbxObject)

public:
    static FbxIOSettings* Create(FbxManager* aManager, const char* aName);
    // Stored only: the reader never imports embedded media, and reads file texture names in every case.
    void SetBoolProp(const char* aName, bool aValue);
    bool GetBoolProp(const char* aName, bool aDefault) const;

    using FbxObject::FbxObject;

private:
    std::vector<std::pair<std::string, bool>> myBools;
};

class FbxStatus
{
public:
    enum EStatusCode
    {
        eSuccess = 0,
        eFailure,
        eInsufficientMemory,
        eInvalidParameter,
        eIndexOutOfRange,
        ePasswordError,
        eInvalidFileVersion,
        eInvalidFile,
        eSceneCheckFail
    };

    EStatusCode GetCode() const { return myCode; }
    bool Error() const { return myCode != eSuccess; }
    const char* GetErrorString() const { return myText.c_str(); }
    void SetCode(EStatusCode aCode, const char* aText = "");
    void Clear() { SetCode(eSuccess); }

private:
    EStatusCode myCode = eSuccess;
    std::string myText;
};

class FbxIOBase : public FbxObject
{
    FBX_OBJECT_CLASS(FbxIOBase, FbxObject)

public:
    FbxStatus& GetStatus() { return myStatus; }
    const FbxStatus& GetStatus() const { return myStatus; }

    using FbxObject::FbxObject;

protected:
    FbxStatus myStatus;
};

class FbxImporter : public FbxIOBase
{
    FBX_OBJECT_CLASS(FbxImporter, FbxIOBase)

public:
    // Null without a manager.
    static FbxImporter* Create(FbxManager* aManager, const char* aName);

    // Reads the file and checks its header and version. A missing file, a file that is not FBX, or a version
    // other than 7.x fails with the status saying which.
    bool Initialize(const char* aFileName, int aFileFormat = -1, FbxIOSettings* aSettings = nullptr);
    bool IsFBX() const { return myIsFbx; }
    void GetFileVersion(int& aMajor, int& aMinor, int& aRevision) const;
    // Reads the whole file into the scene. A broken file fails with "File is corrupted: <what>" and leaves the
    // scene empty.
    bool Import(FbxScene* aScene, bool aNonBlocking = false);
    // The animation stacks of the imported file.
    int GetAnimStackCount() const { return myAnimStackCount; }

    using FbxIOBase::FbxIOBase;

private:
    std::vector<uint8_t> myBytes;
    FbxFile::Header myHeader;
    bool myIsFbx = false;
    bool myIsInitialized = false;
    int myAnimStackCount = 0;
};
