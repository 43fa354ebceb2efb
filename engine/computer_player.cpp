#include "engine/computer_player.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/fast/fast_search.h"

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
    ++m_searchCalls;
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

// The fast search's leaves for the evaluator: it knows the three evaluators
// exactly, and nothing else.
std::optional<fast::LeafSettings> FastLeaf(const Evaluator& evaluator, int computerColor) {
    fast::LeafSettings leaf;
    if (typeid(evaluator) == typeid(MiddleEvaluator)) {
        leaf.rule = fast::LeafRule::kMiddle;
        leaf.weights = static_cast<const MiddleEvaluator&>(evaluator).Weights();
    } else if (typeid(evaluator) == typeid(WldEvaluator)) {
        leaf.rule = fast::LeafRule::kWinLossDraw;
    } else if (typeid(evaluator) == typeid(PerfectEvaluator)) {
        leaf.rule = fast::LeafRule::kDiscDifference;
    } else {
        return std::nullopt;
    }
    leaf.computerColor = computerColor;
    return leaf;
}

// The lent engine, or the shared one under its lock.
struct EngineInUse {
    explicit EngineInUse(fast::FastSearch* lent) {
        if (lent != nullptr) {
            search = lent;
        } else {
            fast::SharedSearch& shared = fast::TheSharedSearch();
            lock = std::unique_lock<std::mutex>(shared.mutex);
            search = &shared.search;
        }
    }
    std::unique_lock<std::mutex> lock;
    fast::FastSearch* search;
};

}  // namespace

int ComputerPlayer::SearchCandidate(Board& board, int depth, int alpha, int beta) {
    const std::optional<fast::LeafSettings> leaf =
        m_useReferenceSearch ? std::nullopt : FastLeaf(*m_evaluator, board.m_computerColor);
    if (!leaf) {
        return Search(board, depth, alpha, beta);
    }
    EngineInUse engine(m_engine);
    const std::uint64_t nodesBefore = engine.search->Nodes();
    const int value = engine.search->Value(board, depth, alpha, beta, *leaf, m_control);
    m_searchCalls += engine.search->Nodes() - nodesBefore;
    return value;
}

int ComputerPlayer::SearchRoot(Board& board, int depth) {
    const MoveListCopy moves(board.m_legalMoves[board.m_moveNumber]);
    const bool toTheEnd = typeid(*m_evaluator) == typeid(WldEvaluator) ||
                          typeid(*m_evaluator) == typeid(PerfectEvaluator);
    if (toTheEnd && !m_useReferenceSearch && moves.size > 0) {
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
    m_rootValue = best;
    return chosen;
}

int ComputerPlayer::FirstReachingTheBest(Board& board, int depth) {
    // The loop of SearchRoot keeps the first candidate, in list order, that
    // reaches the best value of all. Showing whether a candidate reaches a
    // given value takes one null-window search, far less than its value, so
    // this asks that question of each candidate in turn: for a win, then for
    // a draw, when only the sign counts; otherwise for the position's own
    // value, found first in the fast search's own move order. Each candidate
    // is reported once, in list order, as SearchRoot reports them.
    const MoveListCopy moves(board.m_legalMoves[board.m_moveNumber]);
    int reported = 0;
    auto reportUpTo = [&](int count) {
        for (; reported < count; ++reported) {
            m_control.ReportCandidate(ProgressText(moves.list[reported], moves.size - reported));
        }
    };
    std::vector<int> targets;
    if (typeid(*m_evaluator) == typeid(WldEvaluator)) {
        targets = {1, 0};
    } else {
        reportUpTo(1);
        targets = {SearchCandidate(board, depth, -kInfinity, kInfinity)};
    }
    // When every candidate loses (or the search was stopped) the first is kept.
    int chosen = 0;
    m_rootValue = -1;
    // The positions after each candidate, for the fast search to ask of
    // several at once.
    std::vector<fast::Position> children;
    for (int i = 0; i < moves.size; ++i) {
        PlayListedMove(board, moves.list[i]);
        children.push_back(fast::PositionOf(board));
        board.TakeBack();
    }
    const fast::LeafSettings leaf = *FastLeaf(*m_evaluator, board.m_computerColor);
    for (const int target : targets) {
        // A reply of at most -target leaves the candidate at least target.
        EngineInUse engine(m_engine);
        const std::uint64_t nodesBefore = engine.search->Nodes();
        const int reaching = engine.search->FirstHeldTo(children, target, leaf, m_control,
                                                        [&](int i) { reportUpTo(i + 1); });
        m_searchCalls += engine.search->Nodes() - nodesBefore;
        if (reaching >= 0) {
            chosen = reaching;
            m_rootValue = target;
            break;
        }
    }
    reportUpTo(moves.size);
    m_control.ReportFinished();
    return chosen;
}

bool ComputerPlayer::Think(Board& board) {
    m_searchCalls = 0;
    m_searchRan = false;
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        board.Pass();
        return false;
    }
    if (moves.size() == 1) {
        board.PlayMove(moves.front());
        m_chosenMove = moves.front();
        return true;
    }

    std::unique_ptr<Evaluator> evaluator;
    int depth = 0;
    if (board.m_moveNumber >= m_perfectFromMove) {
        evaluator = std::make_unique<PerfectEvaluator>();
        depth = 60;
    } else if (board.m_moveNumber >= m_wldFromMove) {
        evaluator = std::make_unique<WldEvaluator>();
        depth = 60;
    } else {
        auto middle = std::make_unique<MiddleEvaluator>();
        middle->SetWeights(kGameWeights);
        evaluator = std::move(middle);
        depth = m_midgameDepth;
    }

    m_evaluator = evaluator.get();
    const int index = SearchRoot(board, depth);
    m_searchRan = true;
    evaluator.reset();
    m_evaluator = nullptr;

    board.PlayMove(moves[index]);
    m_chosenMove = moves[index];
    return true;
}
