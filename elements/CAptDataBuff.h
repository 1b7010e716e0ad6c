// elements/CAptDataBuff.h
//
// CAptDataBuff: the chunked store of kinematics records. Records live in chunks of 200 so that
// appending never moves a stored record (cursors stay valid); the first chunk is part of the
// object itself, later chunks are allocated as needed.
//
// Before editing: the first chunk's back link points to the last chunk (to itself while it is
// the only one); every further chunk's back link points to the chunk before it. clear() must
// leave the first chunk alone with next = null and back = itself.
#pragma once

// One kinematics record: 18 values, indexed by KinematicsValue.
enum KinematicsValue : int {
    KV_speed = 0,              // v
    KV_acceleration = 1,       // total acceleration a
    KV_normalAcc = 2,          // an
    KV_tangentialAcc = 3,      // at
    KV_pathLength = 4,         // s of the two steps around the sample
    KV_turningAngle = 5,       // phi (radians)
    KV_x = 6,
    KV_y = 7,
    KV_z = 8,
    KV_centreX = 9,            // centre of curvature
    KV_centreY = 10,
    KV_centreZ = 11,           // always 0
    KV_tipX = 12,              // tip of the velocity vector
    KV_tipY = 13,
    KV_tipZ = 14,              // always 0
    KV_curvature = 15,         // 1 / radius; 0 straight, 1e20 for a vanishing radius
    KV_time = 16,
    KV_sampleValue = 17,       // the value passed with the sample
    KV_count = 18,
};

// Left uninitialised on purpose: a point embeds a whole chunk of these, and zeroing 200 records
// for every point of a large drawing costs more than the rest of making the point. append()
// zeroes each record as it comes into use; nothing reads a record past a chunk's count.
struct CAptData {
    double values[KV_count];
};

struct CAptDataChunk {
    static constexpr int kCapacity = 200;
    CAptData records[kCapacity];
    int count = 0;
    CAptDataChunk* next = nullptr;
    CAptDataChunk* back = nullptr;
};

// A position in the store: (chunk, index). Valid while the chunk is not null and
// 0 <= index < the chunk's count.
struct CAptCursor {
    CAptDataChunk* chunk = nullptr;
    int index = 0;

    bool isValid() const { return chunk && index >= 0 && index < chunk->count; }
    CAptData& record() const { return chunk->records[index]; }   // only on a valid cursor
    double value(int which) const { return chunk->records[index].values[which]; }
    // From the last record of a chunk to index 0 of the next one (null after the last chunk).
    void forward();
    // From index 0 to the last record of the chunk before; index -1 before the first record.
    void backward();
    bool operator==(const CAptCursor& o) const { return chunk == o.chunk && index == o.index; }
    bool operator!=(const CAptCursor& o) const { return !(*this == o); }
};

class CAptDataBuff {
public:
    CAptDataBuff();
    virtual ~CAptDataBuff();   // frees every chunk but the first
    CAptDataBuff(const CAptDataBuff&) = delete;
    CAptDataBuff& operator=(const CAptDataBuff&) = delete;

    // Appends a zeroed record at the end (a new chunk when the last one is full); its cursor.
    virtual CAptCursor append();
    // Frees every chunk but the first; the first is empty and alone again.
    virtual void clear();

    CAptCursor firstRecord() const { return CAptCursor{const_cast<CAptDataChunk*>(&first_), 0}; }
    int chunkCount() const;
    int recordCount() const;

private:
    CAptDataChunk first_;
};
