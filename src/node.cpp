/*
 * Implements the bracket tree. A leaf PlayerNode is an entered player, and each MatchNode joins
 * two PlayerNodes and holds its result PlayerNode, which points back to it through `match`.
 * Heights, levels and leaf lookups recurse down through player1 and player2. CentreY places a leaf
 * by its player's row and a result halfway between its entries. Within a PositionMemo pass,
 * CentreY keeps each result's value so that repeated layout queries do not walk the subtree again.
 */
#include "node.h"

#include <algorithm>
#include <utility>

#include "item.h"
#include "options.h"

int PlayerNode::Height() const
{
    if (!match)
        return 0;
    // A leaf is 0, and a match of two leaves is 1.
    return 1 + std::max(match->player1->Height(), match->player2->Height());
}

void PlayerNode::SetLevels(int newLevel, int mode)
{
    if (!match)
        return;
    // Mode 2 sets this level and gives each entry one less, so a result at level 3 puts its
    // entries at 2. Mode 1 leaves this level as it is and resets each entry to its own height. Any
    // other mode does nothing.
    if (mode == 2) {
        level = newLevel;
        match->player1->SetLevels(newLevel - 1, 2);
        match->player2->SetLevels(newLevel - 1, 2);
    } else if (mode == 1) {
        match->player1->SetLevels(match->player1->Height(), 2);
        match->player2->SetLevels(match->player2->Height(), 2);
    }
}

PlayerNode *PlayerNode::FirstLeaf()
{
    // The non-const form reuses the const walk and only casts the result back.
    return const_cast<PlayerNode *>(std::as_const(*this).FirstLeaf());
}

PlayerNode *PlayerNode::LastLeaf()
{
    return const_cast<PlayerNode *>(std::as_const(*this).LastLeaf());
}

const PlayerNode *PlayerNode::FirstLeaf() const
{
    const PlayerNode *node = this;
    while (node->match)
        node = node->match->player1;
    return node;
}

const PlayerNode *PlayerNode::LastLeaf() const
{
    const PlayerNode *node = this;
    while (node->match)
        node = node->match->player2;
    return node;
}

QPointF PlayerNode::Position() const
{
    return {(double(theOptions->xSpace) + Layout::W) * level, CentreY()};
}

double PlayerNode::CentreY() const
{
    if (!match)
        return (double(theOptions->ySpace) + Layout::H) * info->index;
    // A stored value counts only while a pass is running (pass non-zero) and it was stored in that
    // same pass.
    const unsigned pass = PositionMemo::pass;
    if (pass != 0 && memoPass == pass)
        return memoY;
    const double y = (match->player1->CentreY() + match->player2->CentreY()) / 2;
    if (pass != 0) {
        memoY = y;
        memoPass = pass;
    }
    return y;
}

unsigned PositionMemo::pass = 0;
unsigned PositionMemo::lastPass = 0;

unsigned PositionMemo::NextPass()
{
    // A fresh number makes every stored height stale; 0 stands for "no pass".
    if (++lastPass == 0)
        ++lastPass;
    return lastPass;
}

// Only the scope that finds no pass running starts one and ends it in the destructor; nested memos
// share the outer pass.
PositionMemo::PositionMemo() : outermost(pass == 0)
{
    if (outermost)
        pass = NextPass();
}

void PositionMemo::Forget()
{
    // Renumbering within a running pass makes every value stored before it stale.
    if (pass != 0)
        pass = NextPass();
}

PositionMemo::~PositionMemo()
{
    if (outermost)
        pass = 0;
}

void PlayerNode::SetRankDown(int v)
{
    if (info) {
        info->rank = v;
    } else if (match) {
        match->player1->SetRankDown(v);
        match->player2->SetRankDown(v);
    }
}

MatchNode::MatchNode(PlayerNode *first, PlayerNode *second) : player1(first), player2(second)
{
    result.match = this;
    player1->parent = this;
    player2->parent = this;
    // The result sits one column past the deeper of its entries, and that level is pushed down the
    // whole subtree.
    result.SetLevels(1 + std::max(player1->level, player2->level), 2);
}

MatchNode::~MatchNode()
{
    // Mode 1 resets each entry's subtree to levels taken from its own height before the entries
    // are unlinked.
    result.SetLevels(0, 1);
    player1->parent = nullptr;
    player2->parent = nullptr;
}

void MatchNode::SetWinner(int choice)
{
    if (choice == 0)
        result.info = player1->info;
    else if (choice == 1)
        result.info = player2->info;
    else
        result.info = nullptr;
}

int MatchNode::CheckedWinner()
{
    if (!result.info)
        return -1;
    if (result.info == player1->info)
        return 0;
    if (result.info == player2->info)
        return 1;
    // A stored winner that is neither entry's player any longer is cleared and reported as no
    // winner.
    result.info = nullptr;
    return -1;
}
