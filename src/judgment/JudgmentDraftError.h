#pragma once

// Why a judgment draft was refused: it does not belong to the account, or its step, answers
// or follow-ups are out of shape. It carries no sentence of its own; callers choose what the
// user sees.
enum class JudgmentDraftError { invalidDraft };
