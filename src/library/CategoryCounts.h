#pragma once

#include <QObject>
#include <qqmlintegration.h>

// How many designs of one category the library holds in each of its sections: own designs,
// rated designs, saved (bookmarked) designs and portfolio items.
struct CategoryCounts
{
    Q_GADGET
    QML_VALUE_TYPE(categoryCounts)
    Q_PROPERTY(int yours MEMBER yours FINAL)
    Q_PROPERTY(int rated MEMBER rated FINAL)
    Q_PROPERTY(int bookmarked MEMBER bookmarked FINAL)
    Q_PROPERTY(int portfolio MEMBER portfolio FINAL)

public:
    int yours = 0;
    int rated = 0;
    int bookmarked = 0;
    int portfolio = 0;

    CategoryCounts &operator+=(const CategoryCounts &other)
    {
        yours += other.yours;
        rated += other.rated;
        bookmarked += other.bookmarked;
        portfolio += other.portfolio;
        return *this;
    }

    friend bool operator==(const CategoryCounts &, const CategoryCounts &) = default;
};
