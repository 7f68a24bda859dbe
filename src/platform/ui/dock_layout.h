#pragma once

#include <QLayout>
#include <QList>

namespace ph {

// Where a docked control sits in its parent.
enum class Dock { Top, Bottom, Left, Right, Client };

// Docks controls to the edges of their parent, as the window layouts align
// them: top controls stack downwards from the top edge keeping their heights,
// then bottom ones upwards from the bottom edge, then left and right ones
// keeping their widths, and a client control fills what is left. Hidden
// controls take no space. Controls not in the layout keep the positions they
// are given.
class DockLayout : public QLayout {
public:
    explicit DockLayout(QWidget* parent = nullptr);
    ~DockLayout() override;

    void addWidget(QWidget* widget, Dock dock);

    void addItem(QLayoutItem* item) override;  // docks to the top
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Dock dock;
    };
    QList<Entry> entries_;
};

}  // namespace ph
