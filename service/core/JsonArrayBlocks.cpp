#include "JsonArrayBlocks.h"

#include <algorithm>

JsonArrayBlocks::JsonArrayBlocks()
{
    m_block.append("[");
}

JsonWriter &JsonArrayBlocks::item()
{
    if (m_count > 0)
        m_block.append(",");
    m_itemStart = m_block.size();
    return m_block;
}

void JsonArrayBlocks::itemDone()
{
    ++m_count;
    m_longestItem = std::max(m_longestItem, m_block.size() - m_itemStart);
    // The next item, if as long as the longest so far, and its comma or the array's end fit.
    if (m_block.size() + m_longestItem + 2 <= blockSize)
        return;
    m_blocks.append(m_block.take());
    m_block.reserve(std::max(blockSize, m_longestItem + 2));
}

void JsonArrayBlocks::append(QByteArrayView json)
{
    item().append(json);
    itemDone();
}

QByteArrayList JsonArrayBlocks::take()
{
    m_block.append("]");
    m_blocks.append(m_block.take());
    m_block.append("[");
    m_count = 0;
    m_longestItem = 0;
    return std::exchange(m_blocks, {});
}
