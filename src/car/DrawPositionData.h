// DrawPositionData: the point store of drawn strokes. A stroke being drawn is kept as a polyline whose
// points lie exactly `drawUpdateDistance` apart along the finger's path (each from its predecessor),
// followed by one moving point at the finger itself; finished strokes are kept as arrays of exactly
// their own points. Also the arc-length helpers (point at a fraction of the length, equal splits,
// nearest point) that work on any point array. Positions are world units.
#pragma once
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace Tavik::Utilities::Draw {

class DrawPositionData {
public:
    using Vector3 = Engine::Vector3;
    using SplitCallback = std::function<void(int, const Vector3&)>;

    // Size of the live array of a new store (a stroke of 20 units at 0.1 needs about 200 points).
    static constexpr int kInitialCapacity = 512;

    // Spacing of the recorded points, world units.
    float drawUpdateDistance = 0.1f;
    // Points of the stroke being drawn; only the first drawPositionCount are valid. Grows by doubling.
    std::vector<Vector3> drawPositionArray = std::vector<Vector3>(kInitialCapacity);
    // Finished strokes in order, each exactly its own length.
    std::vector<std::vector<Vector3>> resultDrawPositionArray;
    // Valid points of the stroke being drawn; 0 while none is open.
    int drawPositionCount = 0;
    // Number of finished strokes.
    int drawCounter = 0;
    // drawUpdateDistance squared, world units squared.
    float drawUpdateDistance2 = 0.01f;

    // Sets the spacing (world units, must be positive: a zero spacing would fix points forever).
    void Initialize(float spacing);
    // Opens a stroke at `position`: the first fixed point and the moving last point.
    void BeginDraw(const Vector3& position);
    // Extends the open stroke towards `position`, fixing a point every drawUpdateDistance along the
    // straight line from the last fixed point; true when at least one point was fixed.
    bool Drawing(const Vector3& position);
    // Extends without resampling: the finger position itself is fixed once it is far enough away.
    bool DrawingSimple(const Vector3& position);
    // Closes the open stroke into resultDrawPositionArray (nothing happens while none is open).
    void EndDraw();
    // Forgets all strokes (the arrays stay allocated).
    void AllReset();

    // The live array of the open stroke (longer than the stroke) or a finished stroke's own array.
    const std::vector<Vector3>& GetPositions(int index) const;
    int GetPositionCount(int index) const;
    // Sum of the 3D distances between consecutive points; 0 for fewer than two.
    float GetLength(int index) const;
    // Moves finished stroke `index` so that its first point is at the origin.
    void MoveShiftZeroOrigin(int index);
    // Adds `diff` to every point of finished stroke `index`.
    void MoveShift(int index, const Vector3& diff);

    Vector3 Lerp(int index, float t) const;
    void LerpSplit(int index, int splitCount, const SplitCallback& callback) const;
    Vector3 NearestPointOnLinesSegment(int index, const Vector3& p) const;

    // Length of the first `count` points of `array`.
    static float CalcLength(const std::vector<Vector3>& array, int count);
    // The point at fraction t of the polyline's length `length`. Throws on an empty point set.
    static Vector3 Lerp(const std::vector<Vector3>& array, int count, float length, float t);
    // Calls back (k, point) for k = 0 … splitCount at equal arc-length steps of length ÷ splitCount.
    static void LerpSplit(int splitCount, const std::vector<Vector3>& array, int count, float length,
                          const SplitCallback& callback);
    // The point of the polyline closest to p (first of equal candidates). Throws on an empty point set.
    static Vector3 NearestPointOnLinesSegment(const std::vector<Vector3>& positionArray, int count,
                                              const Vector3& p);
    // The point of segment (a, b) closest to p.
    static Vector3 NearestPointOnLineSegment(const Vector3& a, const Vector3& b, const Vector3& p);

private:
    bool IsOpen(int index) const { return drawPositionCount > 0 && index == drawCounter; }
    std::vector<Vector3>& Finished(int index);
    const std::vector<Vector3>& Finished(int index) const;
    void Append(const Vector3& position);
    void Insert(int index, const Vector3& position);
};

}  // namespace Tavik::Utilities::Draw
