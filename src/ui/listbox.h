#pragma once

#include <QListWidget>

// A single-selection list of text lines, one line per item, each ItemHeight pixels high.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

    // The selected position, -1 when nothing is selected.
    int ItemIndex() const;

    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

private:
    int m_itemHeight = 19;
};
