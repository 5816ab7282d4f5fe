/*
 * Picks the property form that belongs to an item kind. Each known kind leads to the address of
 * one instance of the MakeItemForm template, so the lookup itself builds no window; that happens
 * when the caller calls the factory. The function keeps no state and can be called at any time.
 */
#include "forms/item_form_factories.h"

#include "constants/kx_constants.h"
#include "forms/control_form.h"
#include "forms/count_forms.h"
#include "forms/html_form.h"
#include "forms/kxa_file_form.h"
#include "forms/link_form.h"
#include "forms/question_anser_form.h"
#include "forms/question_animation_form.h"
#include "forms/question_image_form.h"
#include "forms/question_sound_form.h"
#include "forms/question_hint_form.h"
#include "forms/question_name_form.h"
#include "forms/question_text_forms.h"
#include "forms/root_name_form.h"
#include "forms/unit_name_form.h"

namespace kx {

// A new kind needs its form's header above and a case here. Without the case it falls to the
// default and gives null, so a caller has to test the result before calling it.
ItemFormFactory ItemFormFactoryOf(int kind) {
    switch (kind) {
        case ITEM_ROOT: return &MakeItemForm<CRootNameForm>;
        case ITEM_UNIT: return &MakeItemForm<CUnitNameForm>;
        case ITEM_QUESTION: return &MakeItemForm<CQuestionNameForm>;
        case ITEM_COMMENT: return &MakeItemForm<CQuestionCommentForm>;
        case ITEM_SENTENCE: return &MakeItemForm<CQuestionSentenceForm>;
        case ITEM_HINT: return &MakeItemForm<CQuestionHintForm>;
        case ITEM_LINE: return &MakeItemForm<CLineForm>;
        case ITEM_HORIZON: return &MakeItemForm<CHorizonForm>;
        case ITEM_LINK: return &MakeItemForm<CLinkForm>;
        case ITEM_ANSWER: return &MakeItemForm<CQuestionAnserForm>;
        case ITEM_IMAGE: return &MakeItemForm<CQuestionImageForm>;
        case ITEM_ANIMATION: return &MakeItemForm<CQuestionAnimationForm>;
        case ITEM_SOUND: return &MakeItemForm<CQuestionSoundForm>;
        case ITEM_HTML: return &MakeItemForm<CHtmlForm>;
        case ITEM_CONTROL: return &MakeItemForm<CControlForm>;
        case ITEM_KXAFILE: return &MakeItemForm<CKxaFileForm>;
        default: return nullptr;
    }
}

}  // namespace kx
