#include "engine/computer_player.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fast/engine.h"

namespace {

// A node's own copy of the legal-move list, taken on entry: deeper nodes
// rebuild lists of later stages, and a pass rebuilds the current one.
struct MoveListCopy {
    explicit MoveListCopy(const std::vector<Move>& moves) : size(static_cast<int>(moves.size())) {
        for (int i = 0; i < size; ++i) {
            list[i] = moves[i];
        }
    }

    // At most one move per empty square.
    std::array<Move, 64> list;
    int size;
};

// The steps of Board::PlayMove for a move taken from the current list, which
// always has a non-zero mask.
void PlayListedMove(Board& board, Move move) {
    if (board.m_flipMasks[board.m_moveNumber][SquareIndex(move)] != 0) {
        board.PutStone(move);
        board.m_moveNumber += 1;
        board.m_sideToMove = -board.m_sideToMove;
        board.GenerateMoves();
    }
}

constexpr std::array<const char*, 8> kColumnLabels = {
    "A : ", "B : ", "C : ", "D : ", "E : ", "F : ", "G : ", "H : "};

// Formats one number with a printf format, as the status texts are written.
std::string Formatted(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string ProgressText(Move move, int remaining) {
    std::string text = "コンピュータ思考中...";
    text += kColumnLabels[move.x - 1];
    text += Formatted("%d ", move.y);
    text += Formatted("残り : %d", remaining);
    return text;
}

int ComputerPlayer::Search(Board& board, int depth, int alpha, int beta) {
    ++m_nodes;
    // A depth below 0 is never asked for; treating it as used up keeps a
    // wrong caller from searching to the end of the game.
    if (board.IsGameOver() || depth <= 0) {
        return m_evaluator->Evaluate(board);
    }
    const MoveListCopy moves(board.m_legalMoves[board.m_moveNumber]);
    if (moves.size == 0) {
        board.Pass();
        const int v = -Search(board, depth, -beta, -alpha);
        board.TakeBack();
        return v;
    }
    for (int i = 0; i < moves.size; ++i) {
        if (m_control.StopRequested()) {
            m_stopped = true;
            return -kInfinity;
        }
        PlayListedMove(board, moves.list[i]);
        const int v = -Search(board, depth - 1, -beta, -alpha);
        board.TakeBack();
        if (v >= beta) {
            return v;
        }
        if (v > alpha) {
            alpha = v;
        }
    }
    return alpha;
}

namespace {

std::unique_ptr<Evaluator> MakeEvaluator(ComputerPlayer::Stage::Kind kind) {
    switch (kind) {
        case ComputerPlayer::Stage::Kind::kExact:
            return std::make_unique<PerfectEvaluator>();
        case ComputerPlayer::Stage::Kind::kWinLossDraw:
            return std::make_unique<WldEvaluator>();
        case ComputerPlayer::Stage::Kind::kMidgame:
            break;
    }
    auto middle = std::make_unique<MiddleEvaluator>();
    middle->SetWeights(kGameWeights);
    return middle;
}

// How the engine values the leaves exactly as the stage's evaluator does.
fast::LeafSettings LeafOf(ComputerPlayer::Stage::Kind kind, int computerColor) {
    fast::LeafSettings leaf;
    switch (kind) {
        case ComputerPlayer::Stage::Kind::kMidgame:
            return fast::GameMiddleLeaf(computerColor);
        case ComputerPlayer::Stage::Kind::kWinLossDraw:
            leaf.rule = fast::LeafRule::kWinLossDraw;
            break;
        case ComputerPlayer::Stage::Kind::kExact:
            leaf.rule = fast::LeafRule::kDiscDifference;
            break;
    }
    leaf.computerColor = computerColor;
    return leaf;
}

}  // namespace

int ComputerPlayer::SearchCandidate(Board& board, int depth, int alpha, int beta) {
    if (m_engine == nullptr || m_stage == nullptr) {
        return Search(board, depth, alpha, beta);
    }
    const std::uint64_t nodesBefore = m_engine->Nodes();
    const fast::SearchResult result = m_engine->Value(
        board, depth, alpha, beta, LeafOf(m_stage->kind, board.m_computerColor), m_control);
    m_nodes += m_engine->Nodes() - nodesBefore;
    if (!result.finished) {
        // What the plain search returns when the stop meets its first move.
        m_stopped = true;
        return -kInfinity;
    }
    return result.value;
}

ComputerPlayer::Stage ComputerPlayer::StageFor(const Board& board) const {
    if (board.m_moveNumber >= m_perfectFromMove) {
        return {Stage::Kind::kExact, 60};
    }
    if (board.m_moveNumber >= m_wldFromMove) {
        return {Stage::Kind::kWinLossDraw, 60};
    }
    return {Stage::Kind::kMidgame, m_midgameDepth};
}

int ComputerPlayer::SearchRoot(Board& board, int depth) {
    return Root(board, depth).index;
}

ComputerPlayer::RootChoice ComputerPlayer::SearchRootChoice(Board& board, int depth) {
    return Root(board, depth);
}

ComputerPlayer::RootChoice ComputerPlayer::ChooseAtRoot(Board& board, const Stage& stage) {
    std::unique_ptr<Evaluator> evaluator = MakeEvaluator(stage.kind);
    m_evaluator = evaluator.get();
    m_stage = &stage;
    const RootChoice choice = Root(board, stage.depth);
    m_stage = nullptr;
    evaluator.reset();
    m_evaluator = nullptr;
    return choice;
}

ComputerPlayer::RootChoice ComputerPlayer::Root(Board& board, int depth) {
    m_nodes = 0;
    m_stopped = false;
    const MoveListCopy moves(board.m_legalMoves[board.m_moveNumber]);
    if (m_engine != nullptr && m_stage != nullptr && m_stage->kind != Stage::Kind::kMidgame &&
        moves.size > 0) {
        return FirstReachingTheBest(board, depth);
    }
    int best = -kInfinity;
    int chosen = 0;
    for (int i = 0; i < moves.size; ++i) {
        const Move move = moves.list[i];
        m_control.ReportCandidate(ProgressText(move, moves.size - i));
        PlayListedMove(board, move);
        // Later candidates only need to show whether they beat the best so
        // far; only a strictly better one replaces it, so the first of equals
        // in list order stays chosen.
        const int v = -SearchCandidate(board, depth - 1, -kInfinity, -best);
        board.TakeBack();
        if (v > best) {
            best = v;
            chosen = i;
        }
    }
    m_control.ReportFinished();
    return {chosen, best, m_nodes, !m_stopped};
}

ComputerPlayer::RootChoice ComputerPlayer::FirstReachingTheBest(Board& board, int depth) {
    // The root loop keeps the first candidate, in list order, that reaches
    // the best value of all. Showing whether a candidate reaches a given
    // value takes one null-window search, far less than its value, so this
    // asks that question of each candidate in turn: for a win, then for a
    // draw, when only the sign counts; otherwise for the position's own
    // value, found first in the engine's own move order. Each candidate is
    // reported once, in list order, as the root loop reports them.
    const MoveListCopy moves(board.m_legalMoves[board.m_moveNumber]);
    int reported = 0;
    auto reportUpTo = [&](int count) {
        for (; reported < count; ++reported) {
            m_control.ReportCandidate(ProgressText(moves.list[reported], moves.size - reported));
        }
    };
    std::vector<int> targets;
    if (m_stage->kind == Stage::Kind::kWinLossDraw) {
        targets = {1, 0};
    } else {
        reportUpTo(1);
        targets = {SearchCandidate(board, depth, -kInfinity, kInfinity)};
    }
    // When every candidate loses (or the search was stopped) the first is
    // kept, valued as a loss.
    RootChoice choice;
    choice.value = -1;
    // The positions after each candidate, for the engine to ask of several
    // at once.
    std::vector<fast::Position> children;
    for (int i = 0; i < moves.size; ++i) {
        PlayListedMove(board, moves.list[i]);
        children.push_back(fast::PositionOf(board));
        board.TakeBack();
    }
    const fast::LeafSettings leaf = LeafOf(m_stage->kind, board.m_computerColor);
    for (const int target : targets) {
        // A reply of at most -target leaves the candidate at least target.
        const std::uint64_t nodesBefore = m_engine->Nodes();
        const fast::HeldResult held = m_engine->FirstHeldTo(children, target, leaf, m_control,
                                                            [&](int i) { reportUpTo(i + 1); });
        m_nodes += m_engine->Nodes() - nodesBefore;
        if (!held.finished) {
            m_stopped = true;
        }
        if (held.index) {
            choice.index = *held.index;
            choice.value = target;
            break;
        }
    }
    reportUpTo(moves.size);
    m_control.ReportFinished();
    choice.nodes = m_nodes;
    choice.finished = !m_stopped;
    return choice;
}

Decision ComputerPlayer::Decide(Board& board) {
    Decision decision;
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        return decision;
    }
    decision.placed = true;
    if (moves.size() == 1) {
        decision.move = moves.front();
        return decision;
    }
    const RootChoice choice = ChooseAtRoot(board, StageFor(board));
    decision.move = moves[static_cast<std::size_t>(choice.index)];
    decision.searched = true;
    decision.value = choice.value;
    decision.nodes = choice.nodes;
    decision.finished = choice.finished;
    return decision;
}

bool ComputerPlayer::Think(Board& board) {
    const Decision decision = Decide(board);
    if (!decision.placed) {
        board.Pass();
        return false;
    }
    board.PlayMove(decision.move);
    m_chosenMove = decision.move;
    return true;
}
