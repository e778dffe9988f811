package org.json;

/**
 * Stand-in for the platform's JSON object: keeps the text it was made from. Like the real class it
 * refuses text that is not an object.
 */
public class JSONObject {
    private final String text;

    public JSONObject(String source) {
        String t = source == null ? "" : source.trim();
        if (!t.startsWith("{") || !t.endsWith("}"))
            throw new IllegalArgumentException("A JSONObject text must begin with '{' and end with '}'");
        text = t;
    }

    @Override
    public String toString() {
        return text;
    }
}
