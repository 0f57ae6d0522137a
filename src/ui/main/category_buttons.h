#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QToolButton;
class QVBoxLayout;

// The side menu: categories, each a header that folds its list of command buttons in and out.
class CategoryButtons : public QWidget {
    Q_OBJECT
public:
    explicit CategoryButtons(QWidget* parent = nullptr);

    int addCategory(const QString& caption, const QColor& colour, const QList<QAction*>& actions);
    int categoryCount() const { return static_cast<int>(categories_.size()); }
    QString categoryCaption(int index) const;
    void setCategoryCaption(int index, const QString& caption);
    bool isCollapsed(int index) const;
    void setCollapsed(int index, bool collapsed);
    QList<QAction*> categoryActions(int index) const;

private:
    struct Category {
        QToolButton* header;
        QWidget* items;
        QList<QAction*> actions;
    };
    QVBoxLayout* layout_;
    QList<Category> categories_;
};
