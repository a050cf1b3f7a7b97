#pragma once
// Eight UTF-16 units, or eight bytes, handled as one: most of a grid's text is ASCII, and a pass
// over it eight units at a time costs about what a pass one unit at a time costs for one. GCC's
// vector types compile to SIMD where the processor has it and to plain code elsewhere.

#include <cstdint>
#include <cstring>

using TEightUnits = uint16_t __attribute__((vector_size(16)));
using TEightBytes = uint8_t __attribute__((vector_size(8)));

// The eight units from Units on (no alignment needed).
inline TEightUnits LoadEightUnits(const char16_t* Units) {
    TEightUnits Lanes;
    std::memcpy(&Lanes, Units, sizeof Lanes);
    return Lanes;
}

inline bool AnyLane(TEightUnits Lanes) {
    uint64_t Halves[2];
    std::memcpy(Halves, &Lanes, sizeof Halves);
    return (Halves[0] | Halves[1]) != 0;
}

// The bits of all eight lanes together.
inline uint16_t LanesOr(TEightUnits Lanes) {
    uint64_t Halves[2];
    std::memcpy(Halves, &Lanes, sizeof Halves);
    uint64_t Bits = Halves[0] | Halves[1];
    Bits |= Bits >> 32;
    Bits |= Bits >> 16;
    return static_cast<uint16_t>(Bits);
}

// Eight units below 0x100 as eight bytes at Out.
inline void StoreAsBytes(TEightUnits Units, void* Out) {
    const TEightBytes Bytes = __builtin_convertvector(Units, TEightBytes);
    std::memcpy(Out, &Bytes, sizeof Bytes);
}
