#version 330 core
// Text and polygons cut to a rectangle of the view: _Rect is (xMin, yMin, xMax, yMax) from -1
// to 1 across the camera's view. A second texture and _ColorB tint the result (white: none).
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
uniform vec4 _Color;
uniform vec4 _ColorB;
uniform vec4 _Rect;

in vec2 v_UV;
in vec4 v_Color;
in vec2 v_View;

out vec4 fragColor;

void main() {
    if (v_View.x < _Rect.x || v_View.x > _Rect.z || v_View.y < _Rect.y || v_View.y > _Rect.w) discard;
    fragColor = texture(_MainTex, v_UV) * texture(_SecondTex, v_UV) * v_Color * _Color * _ColorB;
}
