// ContentLimits: how much a content file may hold, for every loader of text that may come from outside
// the game's own files (stage files given on the command line, shared stages, recordings). Each limit
// sits far above what the shipped content uses and well below what would exhaust memory or time: a
// file beyond one is refused with a message naming the file (and the object and field where there is
// one), before it is built.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Engine::ContentLimits {

// Numbers read into fields and transforms: finite and within ±kMaxNumber (a stage spans a few hundred
// units; a motor torque of 100000 is the largest value the shipped content uses).
inline constexpr double kMaxNumber = 1.0e6;
// Brackets nest at most this deep in one file.
inline constexpr int kMaxNesting = 1024;
// Objects nest at most this deep, counting the levels inside instanced templates too.
inline constexpr int kMaxObjectDepth = 256;
// Bytes of one content file (a shipped stage is about 40 KB).
inline constexpr std::size_t kMaxFileBytes = 8u << 20;
// Objects built from one file, those of the templates it instances included.
inline constexpr std::size_t kMaxObjects = 250000;
// Points of one collider outline or line (PolygonCollider2D, EdgeCollider2D).
inline constexpr std::size_t kMaxShapePoints = 1000;
// Shape geometry, world units: neighbouring points of an outline or line at least kMinShapeEdge apart
// (four times the distance at which the physics welds two points into one); a piece of a decomposed
// outline at most kMaxPieceAspect times longer than it is thick (the physics works out a piece's area
// in floats: a thinner one can round to none and stop the game).
inline constexpr float kMinShapeEdge = 0.01f;
inline constexpr float kMaxPieceAspect = 1.0e5f;
// An input recording: lines and bytes.
inline constexpr std::size_t kMaxRecordingLines = 2'000'000;
inline constexpr std::size_t kMaxRecordingBytes = 64u << 20;

}  // namespace Engine::ContentLimits
