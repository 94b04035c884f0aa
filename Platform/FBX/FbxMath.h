// The FBX interface's value types: vectors, colours, the affine matrix and time.
//
// FbxAMatrix keeps four rows of doubles with the translation in row 3, the layout FBX files store matrices in,
// so a point p is the row vector p x rows. Its product follows the FBX convention for transforms: A * B applies
// B first, then A (the stored rows of A * B are B's rows times A's rows).
#pragma once

#include <compare>
#include <cstdint>

using FbxLongLong = int64_t;
using FbxDouble = double;

class FbxVector2
{
public:
    FbxVector2() = default;
    FbxVector2(double aX, double aY) : mData{aX, aY} {}
    double& operator[](int aIndex) { return mData[aIndex & 1]; }
    double operator[](int aIndex) const { return mData[aIndex & 1]; }
    bool operator==(const FbxVector2&) const = default;

    double mData[2] = {0.0, 0.0};
};

class FbxVector4
{
public:
    FbxVector4() = default;
    // Three components make a point: w is 1.
    FbxVector4(double aX, double aY, double aZ, double aW = 1.0) : mData{aX, aY, aZ, aW} {}
    double& operator[](int aIndex) { return mData[aIndex & 3]; }
    double operator[](int aIndex) const { return mData[aIndex & 3]; }
    bool operator==(const FbxVector4&) const = default;

    double mData[4] = {0.0, 0.0, 0.0, 0.0};
};

class FbxColor
{
public:
    FbxColor() = default;
    FbxColor(double aRed, double aGreen, double aBlue, double aAlpha = 1.0)
        : mRed(aRed), mGreen(aGreen), mBlue(aBlue), mAlpha(aAlpha)
    {
    }
    bool operator==(const FbxColor&) const = default;

    double mRed = 0.0;
    double mGreen = 0.0;
    double mBlue = 0.0;
    double mAlpha = 1.0;
};

class FbxAMatrix
{
public:
    // The identity.
    FbxAMatrix();
    // T x R x S in the FBX product: scale first, then the rotation (X, then Y, then Z, in degrees), then the
    // translation.
    FbxAMatrix(const FbxVector4& aTranslation, const FbxVector4& aRotation, const FbxVector4& aScaling);

    // Rows 0-3 (masked into range); row 3 holds the translation.
    FbxVector4 GetRow(int aRow) const;
    void SetRow(int aRow, const FbxVector4& aRow4);
    double Get(int aRow, int aColumn) const { return myRows[aRow & 3][aColumn & 3]; }
    double* operator[](int aRow) { return myRows[aRow & 3]; }
    const double* operator[](int aRow) const { return myRows[aRow & 3]; }

    void SetIdentity();
    FbxVector4 GetT() const;
    // Euler angles in degrees (X, then Y, then Z) of the normalised rows.
    FbxVector4 GetR() const;
    // The lengths of rows 0-2.
    FbxVector4 GetS() const;
    void SetT(const FbxVector4& aTranslation);
    // Replaces the upper 3x3 by the rotation (degrees, X then Y then Z).
    void SetR(const FbxVector4& aRotation);
    void SetS(const FbxVector4& aScaling);

    // The point transformed (w taken as 1); the direction transformed without translation.
    FbxVector4 MultT(const FbxVector4& aPoint) const;
    FbxVector4 MultR(const FbxVector4& aDirection) const;

    // The general inverse; a singular matrix gives the identity.
    FbxAMatrix Inverse() const;
    FbxAMatrix Transpose() const;
    FbxAMatrix operator*(const FbxAMatrix& aOther) const;
    bool operator==(const FbxAMatrix&) const = default;

private:
    double myRows[4][4];
};

// Rotation matrices in the FBX product form (degrees).
FbxAMatrix FbxRotationX(double aDegrees);
FbxAMatrix FbxRotationY(double aDegrees);
FbxAMatrix FbxRotationZ(double aDegrees);

class FbxTime
{
public:
    enum EMode
    {
        eDefaultMode,
        eFrames120,
        eFrames100,
        eFrames60,
        eFrames50,
        eFrames48,
        eFrames30,
        eFrames30Drop,
        eNTSCDropFrame,
        eNTSCFullFrame,
        ePAL,
        eFrames24,
        eFrames1000,
        eFilmFullFrame,
        eCustom,
        eFrames96,
        eFrames72,
        eFrames59dot94,
        eFrames119dot88,
        eModesCount
    };

    static constexpr FbxLongLong TICKS_PER_SECOND = 46186158000;

    FbxTime(FbxLongLong aTicks = 0) : myTicks(aTicks) {}

    void Set(FbxLongLong aTicks) { myTicks = aTicks; }
    FbxLongLong Get() const { return myTicks; }
    void SetSecondDouble(double aSeconds);
    double GetSecondDouble() const { return static_cast<double>(myTicks) / static_cast<double>(TICKS_PER_SECOND); }
    void SetFrame(FbxLongLong aFrames, EMode aMode = eDefaultMode);
    // Whole frames since 0, rounded down.
    FbxLongLong GetFrameCount(EMode aMode = eDefaultMode) const;

    // Frames per second of a mode. eCustom gives the custom rate of the scene imported last (30 before any).
    static double GetFrameRate(EMode aMode);
    static void SetCustomFrameRate(double aRate);
    // Ticks of one frame: the second's ticks over the rate, rounded.
    static FbxLongLong GetOneFrameTicks(EMode aMode);

    bool operator==(const FbxTime&) const = default;
    auto operator<=>(const FbxTime&) const = default;

private:
    FbxLongLong myTicks;
};

class FbxTimeSpan
{
public:
    FbxTimeSpan() = default;
    FbxTimeSpan(FbxTime aStart, FbxTime aStop) : myStart(aStart), myStop(aStop) {}
    FbxTime GetStart() const { return myStart; }
    FbxTime GetStop() const { return myStop; }
    void Set(FbxTime aStart, FbxTime aStop)
    {
        myStart = aStart;
        myStop = aStop;
    }

private:
    FbxTime myStart;
    FbxTime myStop;
};
