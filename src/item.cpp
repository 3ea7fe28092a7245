/*
 * Defines the Layout values W, H and S, which start at 0, 0 and -1, and the rebuildAll flag. Also
 * gives Player and Match members whose bodies do nothing and return fixed answers, such as no node
 * and an empty rectangle.
 */
#include "item.h"

namespace Layout {
double W = 0;
double H = 0;
int S = -1;
}

bool rebuildAll = false;

void UpdateExtents(double, double) {}

Player::Player(PlayerNode *node) : node(node), shownInfo(nullptr) {}
// IsMatch is the only answer here that tells the two apart: false for Player, true for Match.
bool Player::IsMatch() const { return false; }
void Player::UpdateContent() {}
void Player::UpdatePosition() {}
Node *Player::GetNode() const { return nullptr; }
QRectF Player::ExtentRect(bool) const { return {}; }
void Player::contextMenuEvent(QGraphicsSceneContextMenuEvent *) {}
void Player::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) {}
void Player::BuildContent() {}
void Player::ArrangeContent() {}

Match::Match(MatchNode *node) : node(node), shownWinner(-1), shownLevel(0) {}
bool Match::IsMatch() const { return true; }
void Match::UpdateContent() {}
void Match::UpdatePosition() {}
Node *Match::GetNode() const { return nullptr; }
QRectF Match::ExtentRect(bool) const { return {}; }
void Match::BuildLines() {}
void Match::ApplyPens(int) {}
