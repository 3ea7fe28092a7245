#include "model/node.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/layout.h"
#include "model/options.h"

bool PlayerNode::NotNeeded() const
{
    return source && !info && source->result.info;
}

int PlayerNode::Height() const
{
    return match ? match->height : 0;
}

void PlayerNode::SetLevels(int newLevel)
{
    // Levels below agree with their head's, so a head already at its new
    // level is done, and any other one moves its matches by the same step.
    if (!match || level == newLevel)
        return;
    const int step = newLevel - level;
    std::vector<PlayerNode *> open{this};
    while (!open.empty()) {
        PlayerNode *node = open.back();
        open.pop_back();
        node->level += step;
        for (PlayerNode *entry : {node->match->player1, node->match->player2}) {
            if (entry->match)
                open.push_back(entry);
        }
    }
}

PlayerNode *PlayerNode::FirstLeaf()
{
    return match ? match->firstLeaf : this;
}

PlayerNode *PlayerNode::LastLeaf()
{
    return match ? match->lastLeaf : this;
}

const PlayerNode *PlayerNode::FirstLeaf() const
{
    return match ? match->firstLeaf : this;
}

const PlayerNode *PlayerNode::LastLeaf() const
{
    return match ? match->lastLeaf : this;
}

QPointF PlayerNode::Position() const
{
    return {(double(theOptions->xSpace) + Layout::W) * level, CentreY()};
}

double PlayerNode::CentreY() const
{
    const double rowHeight = double(theOptions->ySpace) + Layout::H;
    if (!match)
        return rowHeight * Row();
    const unsigned pass = PositionMemo::pass;
    if (pass != 0 && memoPass == pass)
        return memoY;

    // A refresh asks the entries first, so mostly both are known already.
    const auto known = [rowHeight, pass](const PlayerNode *node, double &y) {
        if (!node->match)
            y = rowHeight * node->Row();
        else if (pass != 0 && node->memoPass == pass)
            y = node->memoY;
        else
            return false;
        return true;
    };
    double first = 0;
    double second = 0;
    if (known(match->player1, first) && known(match->player2, second)) {
        const double y = (first + second) / 2;
        if (pass != 0) {
            memoY = y;
            memoPass = pass;
        }
        return y;
    }

    // Depth first with a stack of its own: a position waits on `open` until
    // both its entries have left their heights on `heights`.
    struct Step
    {
        const PlayerNode *node;
        bool entriesDone;
    };
    std::vector<Step> open{{this, false}};
    std::vector<double> heights;
    while (!open.empty()) {
        const Step step = open.back();
        open.pop_back();
        const PlayerNode *node = step.node;
        if (!node->match) {
            heights.push_back(rowHeight * node->Row());
        } else if (pass != 0 && node->memoPass == pass) {
            heights.push_back(node->memoY);
        } else if (!step.entriesDone) {
            open.push_back({node, true});
            open.push_back({node->match->player2, false});
            open.push_back({node->match->player1, false});
        } else {
            const double second = heights.back();
            heights.pop_back();
            const double y = (heights.back() + second) / 2;
            heights.back() = y;
            if (pass != 0) {
                node->memoY = y;
                node->memoPass = pass;
            }
        }
    }
    return heights.back();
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

PositionMemo::PositionMemo() : outermost(pass == 0)
{
    if (outermost)
        pass = NextPass();
}

void PositionMemo::Forget()
{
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
    std::vector<PlayerNode *> open{this};
    while (!open.empty()) {
        PlayerNode *node = open.back();
        open.pop_back();
        if (node->info) {
            node->info->rank = v;
        } else if (node->match) {
            open.push_back(node->match->player2);
            open.push_back(node->match->player1);
        }
    }
}

MatchNode::MatchNode(PlayerNode *first, PlayerNode *second)
    : player1(first), player2(second), height(1 + std::max(first->Height(), second->Height())),
      firstLeaf(first->FirstLeaf()), lastLeaf(second->LastLeaf())
{
    result.match = this;
    player1->parent = this;
    player2->parent = this;
    // The entries are roots, at their own heights; the taller one is where it
    // belongs already, the shorter is stretched to meet it.
    result.level = height;
    player1->SetLevels(height - 1);
    player2->SetLevels(height - 1);
}

MatchNode::~MatchNode()
{
    player1->SetLevels(player1->Height());
    player2->SetLevels(player2->Height());
    player1->parent = nullptr;
    player2->parent = nullptr;
}

void MatchNode::SwapEntries()
{
    std::swap(player1, player2);
    if (score)
        std::swap(score->first, score->second);
    // Every match whose first or last leaf came through this one follows; the
    // first match above that keeps both keeps them for everything above it.
    for (MatchNode *m = this; m; m = m->result.parent) {
        PlayerNode *first = m->player1->FirstLeaf();
        PlayerNode *last = m->player2->LastLeaf();
        if (m != this && first == m->firstLeaf && last == m->lastLeaf)
            break;
        m->firstLeaf = first;
        m->lastLeaf = last;
    }
}

bool MatchNode::DropScoresOfFormerWinner(const PlayerInfo *formerWinner)
{
    if (!formerWinner || result.info == formerWinner)
        return false;
    bool dropped = false;
    for (MatchNode *above = result.parent; above; above = above->result.parent) {
        dropped |= above->score.has_value();
        above->score.reset();
        if (above->result.info != formerWinner)
            break;
    }
    return dropped;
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
    result.info = nullptr;
    return -1;
}

bool AnyScored(const QList<MatchNode *> &matches)
{
    return std::any_of(matches.cbegin(), matches.cend(),
                       [](const MatchNode *match) { return match->score.has_value(); });
}
