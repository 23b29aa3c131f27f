#pragma once

#include "JsonWriter.h"

#include <QByteArrayList>

// A JSON array sent as blocks of about blockSize bytes, one after another, each item written
// straight into the block it goes out in. Joined into one block, a page of 500 designs (half a
// megabyte) went into new memory whenever an answer was longer than any before it (the C
// library maps fresh memory for blocks that size), and touching that memory cost about as much
// as reading the rows.
class JsonArrayBlocks
{
public:
    static constexpr qsizetype blockSize = 64 * 1024;

    JsonArrayBlocks();

    // The writer the next item goes into, the comma before it written; itemDone() after it.
    JsonWriter &item();
    // Starts a new block when the next item might not fit into this one: a block grows to
    // about blockSize, and an item longer than that makes a longer block.
    void itemDone();
    void append(QByteArrayView json);

    qsizetype count() const { return m_count; }
    // The array's text ("[...]") in blocks; the writer is empty after it.
    QByteArrayList take();

private:
    JsonWriter m_block;
    QByteArrayList m_blocks;
    qsizetype m_count = 0;
    qsizetype m_itemStart = 0;
    qsizetype m_longestItem = 0;
};
