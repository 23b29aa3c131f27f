#pragma once

// Why a draft file operation failed. The file on disk is left as it was, except after a
// `permissionsNotSet` found once the new file was in place (it keeps its new content).
enum class JudgmentDraftFileError {
    invalidDraft,      // the draft failed validation; nothing was written
    folderNotCreated,  // the drafts folder could not be made
    notWritten,        // the temporary file could not be written or put in place
    permissionsNotSet, // the file could not be made owner-only
    unusableFile,      // the file exists but cannot be read, decoded or validated
    notRemoved,        // an existing file could not be removed
};
