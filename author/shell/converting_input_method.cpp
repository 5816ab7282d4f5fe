// An input method of the desktop for the tests, loaded by the toolkit as any input method
// module: it converts as a Japanese input method does. F9 begins a conversion; the letters typed
// then stay in the preedit (shown in the text box, not yet in its text); Tab is the method's own
// while the conversion stands (its next candidate: the letters in capitals, or back), and Return
// commits the candidate shown. Every other key goes as the toolkit's simple input method takes
// it (dead keys included).
#include <gtk/gtk.h>
#include <gtk/gtkimmodule.h>

#include <cstring>

namespace {

struct ConvertingContext {
    GtkIMContextSimple parent;
    GString* letters;
    gboolean converting;
    gboolean capitals;
};

struct ConvertingContextClass {
    GtkIMContextSimpleClass parent;
};

GType g_type = 0;
GtkIMContextClass* g_parent = nullptr;

ConvertingContext* Converting(GtkIMContext* context) { return reinterpret_cast<ConvertingContext*>(context); }

/// The candidate shown: the letters as typed, or in capitals. Freed by the caller.
gchar* Candidate(const ConvertingContext& self) {
    return self.capitals ? g_utf8_strup(self.letters->str, -1) : g_strdup(self.letters->str);
}

void EndConversion(GtkIMContext* context, bool commit) {
    ConvertingContext& self = *Converting(context);
    if (!self.converting) return;
    gchar* const text = Candidate(self);
    self.converting = FALSE;
    self.capitals = FALSE;
    g_string_truncate(self.letters, 0);
    g_signal_emit_by_name(context, "preedit-changed");
    g_signal_emit_by_name(context, "preedit-end");
    if (commit && text[0] != '\0') g_signal_emit_by_name(context, "commit", text);
    g_free(text);
}

gboolean FilterKeypress(GtkIMContext* context, GdkEventKey* key) {
    ConvertingContext& self = *Converting(context);
    if (!self.converting) {
        if (key->type == GDK_KEY_PRESS && key->keyval == GDK_KEY_F9) {
            self.converting = TRUE;
            g_signal_emit_by_name(context, "preedit-start");
            return TRUE;
        }
        return g_parent->filter_keypress(context, key);
    }
    // While converting, every key is the method's.
    if (key->type != GDK_KEY_PRESS) return TRUE;
    switch (key->keyval) {
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
            self.capitals = !self.capitals;
            g_signal_emit_by_name(context, "preedit-changed");
            return TRUE;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            EndConversion(context, true);
            return TRUE;
        case GDK_KEY_Escape:
            EndConversion(context, false);
            return TRUE;
        default: break;
    }
    const gunichar c = gdk_keyval_to_unicode(key->keyval);
    if (c != 0 && g_unichar_isprint(c)) {
        g_string_append_unichar(self.letters, c);
        g_signal_emit_by_name(context, "preedit-changed");
    }
    return TRUE;
}

void GetPreeditString(GtkIMContext* context, gchar** text, PangoAttrList** attributes, gint* cursor) {
    ConvertingContext& self = *Converting(context);
    if (!self.converting) {
        g_parent->get_preedit_string(context, text, attributes, cursor);
        return;
    }
    gchar* const shown = Candidate(self);
    if (attributes != nullptr) {
        *attributes = pango_attr_list_new();
        PangoAttribute* line = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        line->start_index = 0;
        line->end_index = static_cast<guint>(std::strlen(shown));
        pango_attr_list_insert(*attributes, line);
    }
    if (cursor != nullptr) *cursor = static_cast<gint>(g_utf8_strlen(shown, -1));
    if (text != nullptr) {
        *text = shown;
    } else {
        g_free(shown);
    }
}

void Reset(GtkIMContext* context) {
    // A conversion left (the keys gone elsewhere) is given up, as the desktop's methods do.
    EndConversion(context, false);
    g_parent->reset(context);
}

void Finalize(GObject* object) {
    g_string_free(Converting(GTK_IM_CONTEXT(object))->letters, TRUE);
    G_OBJECT_CLASS(g_parent)->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
    g_parent = GTK_IM_CONTEXT_CLASS(g_type_class_peek_parent(klass));
    auto* context = GTK_IM_CONTEXT_CLASS(klass);
    context->filter_keypress = FilterKeypress;
    context->get_preedit_string = GetPreeditString;
    context->reset = Reset;
    G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
    ConvertingContext& self = *reinterpret_cast<ConvertingContext*>(instance);
    self.letters = g_string_new(nullptr);
    self.converting = FALSE;
    self.capitals = FALSE;
}

const GtkIMContextInfo kInfo = {"kxconvert", "Kexomind test conversion", "gtk30", "", ""};
const GtkIMContextInfo* kInfos[] = {&kInfo};

}  // namespace

extern "C" {

G_MODULE_EXPORT void im_module_init(GTypeModule* module) {
    const GTypeInfo info = {sizeof(ConvertingContextClass), nullptr, nullptr, ClassInit, nullptr, nullptr,
                            sizeof(ConvertingContext), 0, InstanceInit, nullptr};
    g_type = g_type_module_register_type(module, GTK_TYPE_IM_CONTEXT_SIMPLE, "KxConvertingContext", &info,
                                         static_cast<GTypeFlags>(0));
}

G_MODULE_EXPORT void im_module_exit() {}

G_MODULE_EXPORT void im_module_list(const GtkIMContextInfo*** contexts, guint* count) {
    *contexts = kInfos;
    *count = 1;
}

G_MODULE_EXPORT GtkIMContext* im_module_create(const gchar* id) {
    return std::strcmp(id, "kxconvert") == 0 ? GTK_IM_CONTEXT(g_object_new(g_type, nullptr)) : nullptr;
}

}
