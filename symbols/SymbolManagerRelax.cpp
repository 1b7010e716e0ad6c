// symbols/SymbolManagerRelax.cpp
//
// The two relaxation loops that move a drawing without a driving line: free spring ends follow
// their springs' forces (the drawing solved after every move), and object nodes are pushed apart
// or pulled together directly. Both run inside an event handler like the animation drivers, so
// they hold animationRunning while they run and leave stopAnim at 1 when they end.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/ObjNode.h"
#include "elements/SimpleSpring.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_2d.h"
#include "symbols/Rand15.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Below this largest force the springs are in balance.
constexpr double kForceBalance = 1e-8;
// Below this largest node move the layout has settled.
constexpr double kNodesSettled = 0.00001;
// Overlapping nodes are pushed apart ten times as hard as linked nodes are pulled together.
constexpr double kOverlapWeight = 10.0;
constexpr double kLinkWeight = 1.0;
constexpr double kPi = 3.141592653589793;

// The spring ends the solver treats as one point, and the point that is moved for them.
struct ForceGroup {
    std::vector<SymbolPoint*> ends;
    SymbolPoint* moved = nullptr;
    double fx = 0.0, fy = 0.0;
    double step = 1.0;   // the share of the force by which the point is moved
};

const SymbolPoint* otherEnd(const SymbolPoint* end) {
    const auto* spring = dynamic_cast<const SimpleSpring*>(end->parent());
    if (!spring) return nullptr;
    return spring->firstPoint() == end ? spring->secondPoint() : spring->firstPoint();
}

// Moving a point by the whole force multiplies a spring's excess length by (1 - k) per
// iteration, which overshoots ever further for k above 2, and twice as fast when both ends of
// the spring move. Each group's point therefore moves by the force divided by the sum of k over
// its springs (doubled for a spring whose other end moves too) once that sum exceeds 1: in the
// linear range every excess then shrinks without changing sign. Softer springs keep the full
// step of force times one.
void boundSteps(std::vector<ForceGroup>& groups) {
    std::unordered_map<const SymbolPoint*, const ForceGroup*> groupOf;
    for (const ForceGroup& g : groups)
        for (const SymbolPoint* end : g.ends) groupOf[end] = &g;
    for (ForceGroup& g : groups) {
        double stiffness = 0.0;
        for (const SymbolPoint* end : g.ends) {
            const auto* spring = static_cast<const SimpleSpring*>(end->parent());
            const auto other = groupOf.find(otherEnd(end));
            const bool otherMoves = other != groupOf.end() && other->second->moved &&
                                    other->second->moved->isFixed() == 0;
            stiffness += std::abs(spring->stiffness()) * (otherMoves ? 2.0 : 1.0);
        }
        g.step = stiffness > 1.0 ? 1.0 / stiffness : 1.0;
    }
}

// The solver places the points it does not solve from by the values it holds, among them a
// spring's free length and axis. Left behind, they would put a moved end back where it was;
// they follow the spring's ends here, before the solve.
void followEnds(SimpleSpring* spring, cs_virtInterface2d* solver) {
    const SymbolPoint* p = spring->firstPoint();
    const SymbolPoint* q = spring->secondPoint();
    if (!p || !q) return;
    const double dx = q->x() - p->x();
    const double dy = q->y() - p->y();
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return;   // no direction to give the axis
    if (SymbolParam* len = spring->lengthParam(); len && len->isFixed() == 0) {
        len->setValue(length, CSTO_writePlain);
        solver->notifyChg(len->transferObject());
    }
    SymbolLine* axis = spring->axis();
    if (!axis || axis->isFixed() != 0) return;
    // The axis keeps its sense: of the two angles of the new direction, the nearer one.
    const double old = axis->getAngle();
    const double angle = old + std::remainder(std::atan2(dy, dx) - old, kPi);
    axis->setAngle(angle, CSTO_writePlain);
    axis->setDistance(p->x() * std::sin(angle) - p->y() * std::cos(angle), CSTO_writePlain);
    solver->notifyChg(axis->transferObject());
    if (SymbolParam* dir = axis->directionParam(); dir && dir->isFixed() == 0) {
        dir->setValue(dir->getValue() + (angle - old), CSTO_writePlain);
        solver->notifyChg(dir->transferObject());
    }
}

// A positive frame count is one step shorter; used up, it is unlimited again and the loop stops.
void countFrame(int& frameCount, int& stopAnim) {
    if (frameCount <= 0) return;
    if (--frameCount == 0) {
        frameCount = -1;
        stopAnim = 1;
    }
}

}  // namespace

bool SymbolManager::forceBasedAnimation(bool quiet) {
    if (animationRunning_) return false;

    std::vector<ForceGroup> groups;
    if (solver_) {
        // The identities are the network's: a drawing changed since the last solve must be
        // carried into the network first, or its new springs would not be listed.
        if (auto* planar = dynamic_cast<cs_2d*>(solver_)) planar->transferCnss();
        std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>> identities;
        solver_->listPointMap(identities);
        for (const auto& identity : identities) {
            std::vector<CSTO2_point*> members{identity.first};
            members.insert(members.end(), identity.second.begin(), identity.second.end());
            ForceGroup group;
            SymbolPoint* firstPoint = nullptr;
            for (CSTO2_point* member : members) {
                auto* p = dynamic_cast<SymbolPoint*>(member);
                if (!p) {
                    std::printf("NO PT: %s\n", member->getName());
                    continue;
                }
                if (!firstPoint) firstPoint = p;
                if (p->isFreeSpringEnd()) {
                    std::printf(" %s OK\n", p->name());
                    group.ends.push_back(p);
                } else {
                    std::printf(" %s --\n", p->name());
                }
            }
            if (!group.ends.empty()) {
                group.moved = firstPoint;
                groups.push_back(group);
            }
            std::printf("--------\n");
        }
    }

    if (!groups.empty()) {
        boundSteps(groups);
        animationRunning_ = 1;
        stopAnim_ = 0;
        for (;;) {
            for (ForceGroup& g : groups) {
                g.fx = 0.0;
                g.fy = 0.0;
                for (const SymbolPoint* end : g.ends) end->addSpringForce(g.fx, g.fy);
            }
            double largest = 0.0;
            SymbolPoint* largestAt = nullptr;
            for (ForceGroup& g : groups) {
                SymbolPoint* p = g.moved;
                if (p->isFixed() != 0) continue;
                const double magnitude = std::hypot(g.fx, g.fy);
                std::printf("Forces at %s: %lf, %lf  -> %lf\n", p->name(), g.fx, g.fy, magnitude);
                if (magnitude > largest) {
                    largest = magnitude;
                    largestAt = p;
                }
                const double x = p->x() + g.step * g.fx;
                const double y = p->y() + g.step * g.fy;
                p->setX(x, CSTO_writePlain);
                p->setY(y, CSTO_writePlain);
                solver_->notifyChg(p->transferObject());
                // The ends are the same point to the solver; their springs read them below.
                for (SymbolPoint* end : g.ends) {
                    end->setX(x, CSTO_writePlain);
                    end->setY(y, CSTO_writePlain);
                }
            }
            for (const ForceGroup& g : groups)
                if (g.moved->isFixed() == 0)
                    for (SymbolPoint* end : g.ends)
                        followEnds(static_cast<SimpleSpring*>(end->parent()), solver_);
            if (largest < kForceBalance) stopAnim_ = 1;
            countFrame(frameCount_, stopAnim_);
            // Without a point of positive force nothing moved: there is nothing to solve from.
            if (largestAt) {
                std::printf("MaxPt: %s\n", largestAt->name());
                if (!makeConsistent(largestAt)) {
                    std::printf("force based animation Failed\n");
                    break;
                }
            }
            if (!quiet) redraw();
            if (drawAssistant_) drawAssistant_->flushScreen();
            if (stopAnim_) break;
        }
        animationRunning_ = 0;
        stopAnim_ = 1;
    }
    std::printf("Force based animation finished.\n");
    return true;
}

bool SymbolManager::relaxNodes(bool quiet) {
    if (animationRunning_) return false;

    std::vector<ObjNode*> nodes;
    for (const PrElList::Node* n = elements().head(); n; n = n->next)
        if (auto* node = dynamic_cast<ObjNode*>(n->element)) nodes.push_back(node);

    if (nodes.size() >= 2) {
        struct Move {
            double x, y, s;
            double dx, dy, w;
        };
        std::vector<Move> moves(nodes.size());
        // Whether an ObjLink of node i leads to node j.
        auto linked = [&nodes](std::size_t i, std::size_t j) {
            for (int k = 0; k < nodes[i]->linkCount(); ++k) {
                const ObjLink* link = nodes[i]->linkAt(k);
                if (link && link->otherNode(nodes[i]) == nodes[j]) return true;
            }
            return false;
        };

        animationRunning_ = 1;
        stopAnim_ = 0;
        while (stopAnim_ == 0) {
            for (std::size_t i = 0; i < nodes.size(); ++i)
                moves[i] = {nodes[i]->x(), nodes[i]->y(), nodes[i]->size(), 0.0, 0.0, 0.0};

            for (std::size_t i = 0; i < nodes.size(); ++i) {
                for (std::size_t j = i + 1; j < nodes.size(); ++j) {
                    Move& a = moves[i];
                    Move& b = moves[j];
                    double dx = b.x - a.x;
                    double dy = b.y - a.y;
                    const double distance = std::hypot(dx, dy);
                    const double least = a.s + b.s + std::min(a.s, b.s);
                    if (!(least > distance) && !linked(i, j)) continue;
                    double c = (least - distance) / 2.0;
                    if (distance != 0.0) {
                        c /= distance;
                    } else {
                        // Coincident nodes have no direction between them: pick one at random.
                        const double angle = (rand15() % 360) * kPi / 180.0;
                        dx = std::cos(angle);
                        dy = std::sin(angle);
                    }
                    const double k = least < distance ? kLinkWeight : kOverlapWeight;
                    a.dx -= k * c * dx;
                    a.dy -= k * c * dy;
                    a.w += k;
                    b.dx += k * c * dx;
                    b.dy += k * c * dy;
                    b.w += k;
                }
            }

            double largest = 0.0;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                ObjNode* node = nodes[i];
                if (node->isFixed() != 0) continue;
                const Move& m = moves[i];
                const double mx = m.w != 0.0 ? m.dx / m.w : m.dx;
                const double my = m.w != 0.0 ? m.dy / m.w : m.dy;
                node->setX(m.x + mx, CSTO_writePlain);
                node->setY(m.y + my, CSTO_writePlain);
                largest = std::max(largest, std::hypot(mx, my));
            }
            if (largest < kNodesSettled) stopAnim_ = 1;
            countFrame(frameCount_, stopAnim_);
            if (!quiet) redraw();
            if (drawAssistant_) drawAssistant_->flushScreen();
        }
        animationRunning_ = 0;
        stopAnim_ = 1;
    }
    std::printf("position based animation finished.\n");
    return true;
}
