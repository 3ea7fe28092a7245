#include "node.h"

int PlayerNode::Height() const { return 0; }
void PlayerNode::SetLevels(int, int) {}
PlayerNode *PlayerNode::FirstLeaf() { return this; }
PlayerNode *PlayerNode::LastLeaf() { return this; }
QPointF PlayerNode::Position() const { return {}; }
void PlayerNode::SetRankDown(int) {}

MatchNode::MatchNode(PlayerNode *first, PlayerNode *second) : player1(first), player2(second) {}
MatchNode::~MatchNode() = default;
void MatchNode::SetWinner(int) {}
