/*
 * Records strokes as polylines and answers arc-length questions about them. BeginDraw opens a
 * stroke with two equal points, Drawing or DrawingSimple inserts fixed points before the moving
 * last one, and EndDraw copies the valid part into the finished list. Methods taking an index pick
 * the live or the finished array and pass it to the static helpers. Those need a separate count
 * because the live array is longer than its stroke.
 */
#include "car/DrawPositionData.h"

#include <stdexcept>

namespace Tavik::Utilities::Draw {

using Engine::Vector3;

namespace {
// Below this distance (world units) a direction is taken as the zero vector.
constexpr float kDirectionEpsilon = 0.00001f;
// Two points closer than this squared distance (world units squared) coincide.
constexpr float kSamePointSqr = 1e-10f;

Vector3 DirectionOrZero(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    float len = glm::length(d);
    return len > kDirectionEpsilon ? d / len : Vector3(0.0f);
}
float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    return glm::dot(d, d);
}
}  // namespace

void DrawPositionData::Initialize(float spacing) {
    // Written as a negated comparison so that NaN is refused too. Both fields must change
    // together, since the drawing methods compare squared distances.
    if (!(spacing > 0.0f)) throw std::invalid_argument("DrawPositionData: spacing must be positive");
    drawUpdateDistance = spacing;
    drawUpdateDistance2 = spacing * spacing;
}

void DrawPositionData::Append(const Vector3& position) {
    // The size is doubled one slot early: 512 slots become 1024 when the 512th point is added. The
    // minimum of 1 lets an empty array grow at all.
    if (drawPositionCount + 1 >= static_cast<int>(drawPositionArray.size()))
        drawPositionArray.resize(std::max<size_t>(1, drawPositionArray.size() * 2));
    drawPositionArray[static_cast<size_t>(drawPositionCount)] = position;
    ++drawPositionCount;
}

void DrawPositionData::Insert(int index, const Vector3& position) {
    // The check looks at index, not at the point count. That is enough because both callers insert
    // at count - 1, just before the moving point; inserting further forward into a full array
    // would push its last point out.
    if (index + 1 >= static_cast<int>(drawPositionArray.size()))
        drawPositionArray.resize(std::max<size_t>(1, drawPositionArray.size() * 2));
    // Shift up by one within the whole array; the slot past the end that falls off is never valid.
    for (size_t k = drawPositionArray.size() - 1; k > static_cast<size_t>(index); --k)
        drawPositionArray[k] = drawPositionArray[k - 1];
    drawPositionArray[static_cast<size_t>(index)] = position;
    ++drawPositionCount;
}

// The count is not reset here, so an earlier stroke must be closed first or these points join it.
void DrawPositionData::BeginDraw(const Vector3& position) {
    Append(position);
    Append(position);
}

bool DrawPositionData::Drawing(const Vector3& position) {
    if (drawPositionCount < 2) return false;  // no stroke open
    bool fixed = false;
    // Each pass fixes one point, which becomes the start of the next pass. With spacing 0.1, the
    // last fixed point at 0 and the finger at 0.25, it fixes 0.1 and 0.2 and stops with 0.05 left
    // over. The start is copied by value because Insert may reallocate the array.
    for (;;) {
        const int c = drawPositionCount;
        const Vector3 a = drawPositionArray[static_cast<size_t>(c - 2)];
        if (!(SqrDistance(a, position) >= drawUpdateDistance2)) break;
        Vector3 d = DirectionOrZero(a, position);
        // With a positive spacing the direction is never zero here; stop rather than spin if it is.
        if (d == Vector3(0.0f)) break;
        Insert(c - 1, a + d * drawUpdateDistance);
        fixed = true;
    }
    drawPositionArray[static_cast<size_t>(drawPositionCount - 1)] = position;
    return fixed;
}

bool DrawPositionData::DrawingSimple(const Vector3& position) {
    if (drawPositionCount < 2) return false;
    const int c = drawPositionCount;
    bool inserted = false;
    // Fixes at most one point per call, however far the finger jumped, so gaps can be wider than
    // the spacing.
    if (SqrDistance(drawPositionArray[static_cast<size_t>(c - 2)], position) >= drawUpdateDistance2) {
        Insert(c - 1, position);
        inserted = true;
    }
    drawPositionArray[static_cast<size_t>(drawPositionCount - 1)] = position;
    return inserted;
}

void DrawPositionData::EndDraw() {
    if (drawPositionCount <= 0) return;
    ++drawCounter;
    // AllReset leaves old strokes in the list, so this resize may also shrink it. After three
    // strokes and a reset, the next one cuts the list to one entry and overwrites it.
    resultDrawPositionArray.resize(static_cast<size_t>(drawCounter));
    resultDrawPositionArray.back().assign(drawPositionArray.begin(), drawPositionArray.begin() + drawPositionCount);
    drawPositionCount = 0;
}

void DrawPositionData::AllReset() {
    drawPositionCount = 0;
    drawCounter = 0;
}

std::vector<Vector3>& DrawPositionData::Finished(int index) {
    // Tested against drawCounter rather than the list's size, which keeps strokes left over from
    // before a reset out of reach.
    if (index < 0 || index >= drawCounter) throw std::out_of_range("DrawPositionData: no finished stroke " + std::to_string(index));
    return resultDrawPositionArray[static_cast<size_t>(index)];
}
const std::vector<Vector3>& DrawPositionData::Finished(int index) const {
    return const_cast<DrawPositionData*>(this)->Finished(index);
}

const std::vector<Vector3>& DrawPositionData::GetPositions(int index) const {
    // An open stroke has the index drawCounter and keeps it once EndDraw has counted it.
    return IsOpen(index) ? drawPositionArray : Finished(index);
}

int DrawPositionData::GetPositionCount(int index) const {
    return IsOpen(index) ? drawPositionCount : static_cast<int>(Finished(index).size());
}

float DrawPositionData::CalcLength(const std::vector<Vector3>& array, int count) {
    float sum = 0.0f;
    for (int i = 1; i < count; ++i) sum += glm::distance(array[static_cast<size_t>(i - 1)], array[static_cast<size_t>(i)]);
    return sum;
}

float DrawPositionData::GetLength(int index) const { return CalcLength(GetPositions(index), GetPositionCount(index)); }

void DrawPositionData::MoveShiftZeroOrigin(int index) {
    auto& stroke = Finished(index);
    if (stroke.empty()) return;
    // The negation makes a temporary, which matters because MoveShift takes a reference: one to
    // the stroke's own first point would change during the loop.
    MoveShift(index, -stroke.front());
}

void DrawPositionData::MoveShift(int index, const Vector3& diff) {
    for (auto& p : Finished(index)) p += diff;
}

Vector3 DrawPositionData::Lerp(int index, float t) const {
    return Lerp(GetPositions(index), GetPositionCount(index), GetLength(index), t);
}

void DrawPositionData::LerpSplit(int index, int splitCount, const SplitCallback& callback) const {
    LerpSplit(splitCount, GetPositions(index), GetPositionCount(index), GetLength(index), callback);
}

Vector3 DrawPositionData::NearestPointOnLinesSegment(int index, const Vector3& p) const {
    return NearestPointOnLinesSegment(GetPositions(index), GetPositionCount(index), p);
}

Vector3 DrawPositionData::Lerp(const std::vector<Vector3>& array, int count, float length, float t) {
    if (count <= 0) throw std::out_of_range("");
    if (count == 1 || t <= 0.0f) return array[0];
    if (t >= 1.0f) return array[static_cast<size_t>(count - 1)];
    // r is the distance still to go. For segments of 1 and 3, length 4 and t = 0.5 it starts at 2,
    // drops to 1 after the first segment and lands a third of the way along the second.
    float r = length * t;
    for (int k = 0; k + 1 < count; ++k) {
        const Vector3& a = array[static_cast<size_t>(k)];
        const Vector3& b = array[static_cast<size_t>(k + 1)];
        float segment = glm::distance(a, b);
        if (segment >= r) return a + (b - a) * (segment > 0.0f ? Engine::Mathf::Clamp01(r / segment) : 0.0f);
        r -= segment;
    }
    return array[static_cast<size_t>(count - 1)];
}

void DrawPositionData::LerpSplit(int splitCount, const std::vector<Vector3>& array, int count, float length,
                                 const SplitCallback& callback) {
    if (count < 1) return;
    callback(0, array[0]);
    if (splitCount < 1 || count == 1) return;
    if (splitCount > 1) {
        // A stroke closed right after BeginDraw looks like this: two equal points.
        if (count == 2 && SqrDistance(array[0], array[1]) < kSamePointSqr) {
            for (int k = 1; k < splitCount; ++k) callback(k, array[0]);
        } else {
            const float step = length / static_cast<float>(splitCount);
            float a = 0.0f;
            int j = 1;
            for (int k = 1; k < splitCount; ++k) {
                // a is the distance from the start of segment j and carries over between splits,
                // so the array is walked only once. Segments of 1 and 3 in four splits give a step
                // of 1: the points fall at the end of the first segment, then at one and two
                // thirds of the second.
                a += step;
                while (j < count) {
                    const Vector3& p0 = array[static_cast<size_t>(j - 1)];
                    const Vector3& p1 = array[static_cast<size_t>(j)];
                    float segment = glm::distance(p0, p1);
                    if (segment >= a) {
                        callback(k, p0 + (p1 - p0) * (segment > 0.0f ? a / segment : 0.0f));
                        break;
                    }
                    a -= segment;
                    ++j;
                }
            }
        }
    }
    callback(splitCount, array[static_cast<size_t>(count - 1)]);
}

Vector3 DrawPositionData::NearestPointOnLineSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 d = DirectionOrZero(a, b);
    // Limited to the segment itself, so the answer never lies past b.
    float s = Engine::Mathf::Clamp(glm::dot(p - a, d), 0.0f, glm::distance(a, b));
    return a + d * s;
}

Vector3 DrawPositionData::NearestPointOnLinesSegment(const std::vector<Vector3>& positionArray, int count,
                                                     const Vector3& p) {
    if (count <= 0) throw std::out_of_range("");
    if (count == 1) return positionArray[0];
    Vector3 best = positionArray[0];
    // Negative means no candidate yet, as a squared distance cannot be.
    float bestSqr = -1.0f;
    for (int k = 0; k + 1 < count; ++k) {
        Vector3 q = NearestPointOnLineSegment(positionArray[static_cast<size_t>(k)], positionArray[static_cast<size_t>(k + 1)], p);
        float sqr = SqrDistance(q, p);
        if (bestSqr < 0.0f || sqr < bestSqr) {
            best = q;
            bestSqr = sqr;
        }
    }
    return best;
}

}  // namespace Tavik::Utilities::Draw
