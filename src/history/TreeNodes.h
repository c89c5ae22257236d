#pragma once
// A tree as the reading-profile strip's views build it, without the tree
// widget: nodes in the order they were added, each under a parent found by
// key, keys unique (a node whose key is taken is not added; the build goes on).

#include <QList>
#include <QSet>
#include <QString>

struct TreeNode {
    QString key, parentKey;  // parentKey empty: a root
    QString text;
    int image = 0;           // index into the strip's image list; 0 none
};

class TreeNodes {
public:
    // False when the key is taken or the parent is not in the tree.
    bool add(const QString &parentKey, const QString &key, const QString &text, int image)
    {
        if (m_keys.contains(key) || (!parentKey.isEmpty() && !m_keys.contains(parentKey)))
            return false;
        m_keys.insert(key);
        m_nodes.append({key, parentKey, text, image});
        return true;
    }
    const QList<TreeNode> &nodes() const { return m_nodes; }
    bool contains(const QString &key) const { return m_keys.contains(key); }

private:
    QList<TreeNode> m_nodes;
    QSet<QString> m_keys;
};
